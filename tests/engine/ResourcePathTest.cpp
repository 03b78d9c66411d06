// Paths named inside data files, resolved beside those files.
#include "engine/formats/ResourcePath.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::ResourcePath;

// Checks how a name written inside a data file becomes a path beside that file, using tables of
// literal cases. The folder keeps its trailing slash and is empty for a bare file name. An
// absolute name ignores the folder, and an empty name stays empty instead of turning into the
// folder.
TEST(ResourcePathTest, ResolvesNamesBesideTheirSource) {
    struct Case {
        const char* source;
        const char* name;
        const char* folder;
        const char* resolved;
    };
    const std::vector<Case> cases = {
        {"res/block.plist", "block.png", "res/", "res/block.png"},
        {"block.plist", "block.png", "", "block.png"},
        {"/tmp/x/res/Font/FONT2-export.fnt", "FONT2-export.png", "/tmp/x/res/Font/",
         "/tmp/x/res/Font/FONT2-export.png"},
        {"res/Particle/qiaoya1.plist", "sub/star 1.png", "res/Particle/",
         "res/Particle/sub/star 1.png"},
        {"res/a.plist", "/abs/tex.png", "res/", "/abs/tex.png"},
        {"res/a.plist", "", "res/", ""},
        {"res/", "x.png", "res/", "res/x.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " + " + c.name);
        EXPECT_EQ(ResourcePath::folderOf(c.source), c.folder);
        EXPECT_EQ(ResourcePath::beside(c.source, c.name), c.resolved);
    }
}

// Only a dot inside the file name, and not its first character, starts an extension: res.d/sheet
// gains .png, .hidden becomes .hidden.png, and sheet.v2.plist loses just .plist.
TEST(ResourcePathTest, ReplacesTheLastExtensionOnly) {
    struct Case {
        const char* path;
        const char* result;
    };
    const std::vector<Case> cases = {
        {"res/block.plist", "res/block.png"}, {"res/sheet.v2.plist", "res/sheet.v2.png"},
        {"res.d/sheet", "res.d/sheet.png"},   {"sheet", "sheet.png"},
        {"res/.hidden", "res/.hidden.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ResourcePath::withExtension(c.path, ".png"), c.result);
    }
}

} // namespace
