#pragma once
#include <string>

namespace varnel {

// A pane's view modes kept in a setup file (sections "output" and "input"),
// and the board facts written beside them.
//
// Setters take the value read from the file and must check it against the
// selector's range themselves: a value outside it leaves the mode unchanged
// and the setter returns FALSE.
class ISetupPane {
public:
    virtual ~ISetupPane() = default;
    virtual int GetDrawMode() const = 0; // "draw mode": selector 1035
    virtual bool SetDrawMode(int value) = 0;
    virtual int GetListMode() const = 0; // "list mode": selector 1050
    virtual bool SetListMode(int value) = 0;
    virtual int GetTimingMode() const = 0; // "timing mode": selector 1036
    virtual bool SetTimingMode(int value) = 0;
    virtual int GetOpcode() const = 0; // "opcode": selector 1037
    virtual bool SetOpcode(int value) = 0;

    // Written only (never read back), and only when the pane has a board.
    virtual bool HasBoard() const = 0;
    virtual int GetBoardType() const = 0;         // "board type"
    virtual std::string GetBoardName() const = 0; // its comment: the model name
    virtual int GetBoardCount() const = 0;        // "board number": pods in the pane
};

} // namespace varnel
