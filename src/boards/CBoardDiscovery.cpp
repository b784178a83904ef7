#include "boards/CBoardDiscovery.h"

namespace varnel {

namespace {

// Builds the chain of one kind: all boards 1..found (master first), or only
// the selected one as a master, or none when the selection is beyond found.
// A board left without driver records is of no further use: it
// ends the chain there, and without a master the kind is absent.
template <typename Board, typename Driver> std::unique_ptr<Board> BuildChain(Driver* driver, int found, int selected)
{
    if (found <= 0 || selected > found || selected < 0)
        return nullptr;
    if (selected != 0) {
        auto board = std::make_unique<Board>(driver, selected, nullptr, 0, selected);
        return board->HasRecords() ? std::move(board) : nullptr;
    }
    auto master = std::make_unique<Board>(driver, 1, nullptr, 0, 0);
    if (!master->HasRecords())
        return nullptr;
    Board* prev = master.get();
    for (int i = 2; i <= found; ++i) {
        auto* board = new Board(driver, i, prev, 1, 0); // owned by prev from here on
        if (!board->HasRecords()) {
            prev->m_pNext = nullptr;
            delete board;
            break;
        }
        prev = board;
    }
    return master;
}

} // namespace

CBoardDiscovery::~CBoardDiscovery()
{
    Release();
}

void CBoardDiscovery::Release()
{
    m_pInput.reset();
    m_pOutput.reset();
    m_pInputDriver.reset();
    m_pOutputDriver.reset();
}

void CBoardDiscovery::Run(int selectedInput, int selectedOutput)
{
    Release();
    m_nOutputBoards = m_nInputBoards = 0;
    m_pOutputDriver = CPtxDriver::Load();
    if (m_pOutputDriver) {
        m_nOutputBoards = m_pOutputDriver->Initialize(selectedOutput);
        m_pOutput = BuildChain<COutputBoard>(m_pOutputDriver.get(), m_nOutputBoards, selectedOutput);
    }
    m_pInputDriver = CSorelDriver::Load();
    if (!m_pInputDriver)
        return;
    m_nInputBoards = m_pInputDriver->Initialize(selectedInput);
    if (m_nInputBoards == 0)
        return;
    m_pInput = BuildChain<CInputBoard>(m_pInputDriver.get(), m_nInputBoards, selectedInput);
}

} // namespace varnel
