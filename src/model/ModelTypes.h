// The game model's enumerations: block kinds and numbers, piece shapes, drag sources, generators.
#pragma once

#include <cstdint>

// Stored as signed 32-bit integers so that blocks keep the same layout in the save file.
enum EBlockType : int32_t {
    eBlockTypeNone = -1,
    eBlockTypeNormal = 0,
    eBlockTypeLine = 1,
    eBlockTypeGolden = 2,
    eBlockTypeHint = 3,
};

// The face of a block is chosen by this value alone; only 1..6 ever merge.
enum EBlockNum : int32_t {
    eBlockNumNone = -1,
    eBlockNum1 = 1,
    eBlockNum2 = 2,
    eBlockNum3 = 3,
    eBlockNum4 = 4,
    eBlockNum5 = 5,
    eBlockNum6 = 6,
    eBlockNumM = 7,
    eBlockNumLine = 8,
    eBlockNumGolden = 9,
    eBlockNumHint = 10,
};

// Derived from the filled slots of a piece, never stored in it.
enum EGroupType : int32_t {
    eGroupNone = 0,
    eGroupSingle = 1,
    eGroupDomino = 2,
    eGroupDiagonal = 3,
    eGroupTriple = 4,
    eGroupSquare = 5,
};

// Lets a dropped piece view find its way home to the area it was taken from.
enum EGroupSourceArea : int32_t {
    eSourceNone = 0,
    eSourceWaitingQueue = 1,
    eSourceBonusArea = 2,
};

// Selects the piece-generation strategy of the running game.
enum ERandomType : int32_t {
    eRandomLomir = 0,
    eRandomVarek = 1,
    eRandomTutorial = 2,
};
