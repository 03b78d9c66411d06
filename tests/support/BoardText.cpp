// Boards and pieces as strings.
#include "support/BoardText.h"

namespace testsupport {

namespace {

// Translates between characters and the model's blocks, boards and pieces, so that tests can write
// a position as text and compare the result as text. blockOf and charOf handle one cell, and the
// board and piece functions loop over them. Text lists the top row first while board row 0 is the
// bottom one, so each board function flips the rows.
constexpr int kSide = Board::kSide;

} // namespace

Block blockOf(char c) {
    switch (c) {
    case 'L':
        return {eBlockTypeLine, eBlockNumLine};
    case 'G':
        return {eBlockTypeGolden, eBlockNumGolden};
    case 'H':
        return {eBlockTypeHint, eBlockNumHint};
    default:
        break;
    }
    if (c >= '1' && c <= '7') {
        return {eBlockTypeNormal, static_cast<EBlockNum>(c - '0')};
    }
    // Any other character, not only '.', becomes a default block.
    return Block();
}

char charOf(const Block& block) {
    // Only the number decides the character; the block's type isn't looked at.
    switch (block.num) {
    case eBlockNumNone:
        return '.';
    case eBlockNumLine:
        return 'L';
    case eBlockNumGolden:
        return 'G';
    case eBlockNumHint:
        return 'H';
    default:
        return static_cast<char>('0' + static_cast<int>(block.num));
    }
}

Board boardOf(const std::vector<std::string>& rows) {
    Board board;
    for (int r = 0; r < kSide; ++r) {
        // Board row 0 reads the last string and row 5 the first. The caller must pass kSide rows
        // of kSide characters.
        const std::string& row = rows[static_cast<std::size_t>(kSide - 1 - r)];
        for (int c = 0; c < kSide; ++c) {
            board.addBlockAt(c, r, blockOf(row[static_cast<std::size_t>(c)]));
        }
    }
    return board;
}

std::vector<std::string> rowsOf(const Board& board) {
    std::vector<std::string> rows;
    for (int r = kSide - 1; r >= 0; --r) {
        std::string row;
        for (int c = 0; c < kSide; ++c) {
            row += charOf(board(c, r));
        }
        rows.push_back(row);
    }
    return rows;
}

Group pieceOf(const std::string& slots, int rotation) {
    Group group;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        group.setBlockAt(blockOf(slots[static_cast<std::size_t>(i)]), i);
    }
    group.rotation = rotation;
    // init is handed the group itself, so the blocks and the rotation have to be in place first.
    group.init(group);
    return group;
}

const std::vector<std::string>& emptyRows() {
    static const std::vector<std::string> rows(kSide, std::string(kSide, '.'));
    return rows;
}

std::string slotsOf(const Group& group) {
    std::string slots;
    for (int i = 0; i < 4; ++i) {
        slots += charOf(group[i]);
    }
    return slots;
}

std::vector<std::string> fullBoardWith(const std::vector<Cell>& cells) {
    std::vector<std::string> rows;
    for (int r = Board::kSide - 1; r >= 0; --r) {
        std::string row;
        for (int c = 0; c < Board::kSide; ++c) {
            // Side neighbours differ by one in c + r, so they never get the same number.
            row += (c + r) % 2 == 0 ? '4' : '5';
        }
        rows.push_back(row);
    }
    for (const Cell& cell : cells) {
        // Cells are written in order, so a later one wins on the same place; r = 5 lands in the
        // first string.
        rows[static_cast<std::size_t>(Board::kSide - 1 - cell.r)]
            [static_cast<std::size_t>(cell.c)] = cell.block;
    }
    return rows;
}

} // namespace testsupport
