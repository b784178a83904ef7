#pragma once
#include <cstdint>
#include <string>

#include "patterns/CPatternList.h"

namespace varnel {

// The abstract board: the chain links, the sample width and the
// 18 virtual operations in their slot order. Each board owns the next board
// of its chain and the patterns in m_aPatterns.
class CBoard {
public:
    CBoard();
    virtual ~CBoard();
    CBoard(const CBoard&) = delete;
    CBoard& operator=(const CBoard&) = delete;

    // 1-18, the slot order.
    virtual int GetBoardMode() const = 0;
    virtual void SetBoardMode(int mode) = 0;
    virtual int GetLoop() const = 0;
    virtual void SetLoop(int loop) = 0;
    virtual bool LoadPatternFile(const char* path) = 0;
    virtual bool SavePatternFile(bool saveAs) = 0;
    virtual void Trigger() = 0;
    virtual bool IsExternalClock() const = 0;
    virtual double GetSamplePeriod() const = 0;
    virtual std::string GetClockName(int index) const = 0;
    virtual int GetPretrigger() const;
    virtual void SelectPattern(int index);
    virtual int DeleteSamples(int pattern, int start, int count);
    virtual int GetPatternCount() const;
    virtual int GetPatternLength(int pattern) const;
    virtual bool SetPatternLength(int pattern, int length);
    virtual uint8_t* GetSamples(int start, int* count);
    virtual uint32_t GetSample(int index, bool* ok);

    // The number of boards of the chain that starts here.
    int ChainLength() const;

    CPatternList m_aPatterns;
    int m_bModified = 1;
    char m_szModel[32] = {};
    CBoard* m_pPrev = nullptr;
    CBoard* m_pNext = nullptr;
    int m_nType = 0;
    int m_nState = 0;
    int m_nSelectedBoard = 0;
    int m_nBoard = 0;
    int m_nMemory = 0;
    int m_bSlave = 0;
    int m_nClock = 0;
    int m_nClockSet = 0;
    int m_nBits = 0;
    int m_nBytes = 0;
    int m_nPattern = 0;

protected:
    // Links this board behind prev (the chain invariant).
    void Link(int board, CBoard* prev, int slave, int selected);
    void SetModel(const char* name);
};

} // namespace varnel
