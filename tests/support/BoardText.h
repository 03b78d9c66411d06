// Boards and pieces written as short strings, shared by the view tests and the whole-game tests.
#pragma once

#include "model/Block.h"
#include "model/Board.h"
#include "model/Group.h"

#include <string>
#include <vector>

namespace testsupport {

// One character per cell: '.' empty, '1'..'7' a normal block of that number, 'L' a line block,
// 'G' a golden block, 'H' a hint block.
Block blockOf(char c);
char charOf(const Block& block);
// Six rows of six characters, the top row (5) first, as the board is seen.
Board boardOf(const std::vector<std::string>& rows);
std::vector<std::string> rowsOf(const Board& board);
// A piece whose slots 0..3 hold these characters ('.' leaves the slot empty), at a rotation.
Group pieceOf(const std::string& slots, int rotation = 0);
// The characters of a piece's four slots, '.' for empty ones.
std::string slotsOf(const Group& group);

const std::vector<std::string>& emptyRows();

// A cell to write over a board: (column, row, character), '.' empties it.
struct Cell {
    int c;
    int r;
    char block;
};
// A full board on which nothing merges (4s and 5s in a checkerboard), with `cells` written over
// it.
std::vector<std::string> fullBoardWith(const std::vector<Cell>& cells);

} // namespace testsupport
