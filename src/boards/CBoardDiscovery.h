#pragma once
#include <memory>

#include "boards/CInputBoard.h"
#include "boards/COutputBoard.h"
#include "boards/CPtxDriver.h"
#include "boards/CSorelDriver.h"

namespace varnel {

// Board discovery and chain building, run once by the controller:
// loads the output driver library and builds the output chain, then the
// input library and the input chain. Owns both chains and both libraries;
// destruction deletes the chains first, then frees the input and the output
// library (the shut-down order of the Overview).
class CBoardDiscovery {
public:
    CBoardDiscovery() = default;
    ~CBoardDiscovery();
    CBoardDiscovery(const CBoardDiscovery&) = delete;
    CBoardDiscovery& operator=(const CBoardDiscovery&) = delete;

    // selectedInput / selectedOutput: the /indin= and /indout= values (0 = none).
    void Run(int selectedInput, int selectedOutput);

    // The first board of each chain, owned here; null when the kind is absent.
    COutputBoard* Output() const { return m_pOutput.get(); }
    CInputBoard* Input() const { return m_pInput.get(); }
    // N and M: the boards the drivers reported (the About box shows them).
    int OutputBoardsFound() const { return m_nOutputBoards; }
    int InputBoardsFound() const { return m_nInputBoards; }
    bool IsDemonstration() const { return !m_pOutput && !m_pInput; }
    CPtxDriver* OutputDriver() const { return m_pOutputDriver.get(); }
    CSorelDriver* InputDriver() const { return m_pInputDriver.get(); }

    // Deletes both chains, then frees the input and the output library.
    void Release();

private:
    std::unique_ptr<CPtxDriver> m_pOutputDriver;
    std::unique_ptr<CSorelDriver> m_pInputDriver;
    std::unique_ptr<COutputBoard> m_pOutput;
    std::unique_ptr<CInputBoard> m_pInput;
    int m_nOutputBoards = 0;
    int m_nInputBoards = 0;
};

} // namespace varnel
