// The game's resources as the preview loads them: the same search paths and sprite sheets the
// game starts with, the layout files it shows and the font the contact-sheet labels use.
#pragma once

namespace preview {

inline constexpr const char* kSheets[] = {"res/block.plist", "res/common.plist", "res/playon.plist",
                                          "res/pause.plist", "res/gameplay.plist"};
inline constexpr const char* kLayouts[] = {"MainScene.csb", "GameoverLayer.csb", "PlayOnLayer.csb",
                                           "ChanceLayer.csb", "PauseLayer.csb"};
inline constexpr const char* kSearchPaths[] = {"res",        "res/Block",    "res/Common",
                                               "res/Font",   "res/GamePlay", "res/Pause",
                                               "res/PlayOn", "res/Particle"};
inline constexpr const char* kLabelFont = "EurostileBold.fnt";

} // namespace preview
