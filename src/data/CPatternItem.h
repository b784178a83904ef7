#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace varnel {

class CSignalFile;

// One block of samples: an output pattern, the data of a pane without a
// board, or a loaded signal file. Sample i is the little-endian unsigned word
// of m_nBytes bytes at byte offset i * m_nBytes; its value is that word masked
// to m_nBits bits.
class CPatternItem {
public:
    // Kinds of content (how the samples were made).
    enum Kind {
        KindEmpty = 0,
        KindSine = 1,
        KindTriangle = 2,
        KindSquare = 3,
        KindTtl = 4,
        KindCounter = 5,
        KindFile = 6
    };
    // Flag bits of m_nFlags.
    enum : int { FlagLocked = 0x1, FlagLockedBulk = 0x10, FlagMapped = 0x100 };
    static constexpr int MinCapacity = 12288;            // bytes reserved by Create at least
    static constexpr int Granularity = 128;              // growth step of the sample memory
    static constexpr int WindowSamples = 3072;           // samples held in memory in mapped mode
    static constexpr int64_t MaxInMemoryBytes = 2000000; // larger files are mapped

    // A tuning knob of the process: files needing more than this many bytes
    // are mapped (MaxInMemoryBytes unless changed). Lowering it trades memory
    // for file reads; the fuzz targets lower it to reach mapping with small
    // inputs. Set it before items load files.
    static void SetMapThreshold(int64_t bytes) { s_nMapThreshold = bytes; }
    static int64_t MapThreshold() { return s_nMapThreshold; }

    CPatternItem();
    virtual ~CPatternItem();
    CPatternItem(const CPatternItem&) = delete;
    CPatternItem& operator=(const CPatternItem&) = delete;

    // Makes the item length samples of the given width and fills it with the
    // kind's waveform. FALSE (item unchanged) for a bad length or width or
    // when the memory cannot be had.
    bool Create(int length, int bits, int kind);

    // Loads a signal file as samples of the given width; no path asks for
    // the file. Files that would need more than MapThreshold() are mapped:
    // a window of WindowSamples slides over the file itself when its stored
    // words are the item's samples (any width; edits are kept apart until
    // Save), else over a 32-bit working copy (or, when no copy can be made,
    // over the file itself, read-only).
    bool LoadFile(int bits, const char* path);
    // Writes the item to a signal or text file. Asks for the name unless the
    // item came from a file and saveAs is FALSE, or a path is given.
    bool Save(bool saveAs, const char* path = nullptr);

    // The name a save offers: the item's file (the user's file for a working
    // copy), else its name.
    std::string DefaultSaveName() const;
    // The item's data now belongs to the file at path (saved under a new
    // name): later saves go there, not to the file it was loaded from.
    void SavedAs(const std::string& path, const std::string& offeredName);

    // Pointer to sample start; count in: samples wanted, out: samples readable
    // contiguously from the pointer. nullptr when start is outside 0..length.
    uint8_t* GetSamples(int start, int* count);
    // Samples from start for reading only, at most count of them. In memory,
    // and for runs no longer than a window, these are GetSamples' samples; a
    // mapped item reads a longer run from its file into buffer in one piece,
    // with the window's unsaved edits over it, and leaves its window where
    // it is. Empty when start is outside 0..length - 1 or count is below 1.
    std::span<const uint8_t> ReadRun(int start, int count, std::vector<uint8_t>& buffer);
    // Value of one sample masked to m_nBits; 0 outside the item.
    uint32_t GetSample(int index);
    // Makes the item n samples long; storage grows in 128-byte steps and
    // never shrinks; new samples read 0. A mapped item makes a working copy
    // of the new length, as DeleteSamples does. FALSE (item unchanged) for a
    // negative n, no memory, or a copy cancelled or not made.
    bool SetLength(int n);
    // Removes count samples at start and returns the new length. A mapped
    // item first makes a working copy without them, behind a progress
    // window with Cancel; Cancel or a copy that cannot be made leaves the
    // item as it was (a failure is shown, Cancel is not).
    int DeleteSamples(int start, int count);

    // Mapped mode: writes a modified window back and loads the window that
    // begins at sample start.
    bool MapWindow(int start);

    // The sample memory is ordinary heap memory: nothing to lock.
    void Lock() {}
    void Unlock() {}

    bool IsMapped() const { return (m_nFlags & FlagMapped) != 0; }

    // Bytes a sample of the given width occupies in memory (1, 2 or 4); 0 for
    // a width outside 1..32.
    static int BytesForBits(int bits);
    // The number the next new item takes in its "Pattern%d" name.
    static int NextNumber();

    int m_nKind = KindEmpty;
    std::string m_szName;
    std::string m_szTitle;
    int m_nIteration = 1;
    int m_bEnabled = 1;
    int m_nBits = 0;
    int m_nBytes = 0;
    int m_nCapacity = 0;
    int m_nLength = 0;
    int m_nFlags = 0;
    std::unique_ptr<CSignalFile> m_pFile;
    int m_nWindowStart = 0;
    int m_nWindowLength = 0;
    int m_bWritable = 1;
    int m_bModified = 0;
    uint8_t* m_pData = nullptr;

private:
    struct CFree {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t, CFree> m_hData; // owns m_pData

    bool Reallocate(int64_t bytes);
    bool LoadInPlace(std::unique_ptr<CSignalFile>& file);
    bool LoadMapped(std::unique_ptr<CSignalFile>& file, bool expanded);
    bool MapFile(std::unique_ptr<CSignalFile>& file);
    bool SaveMapped(bool saveAs, const char* path);
    bool WriteWindowBack();
    bool Reshape(int first, int count, int zeros, const std::string& title);
    void MapWindowFor(int index);

    static int s_nCounter;
    static int64_t s_nMapThreshold;
};

} // namespace varnel
