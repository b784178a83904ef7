/*
 * Tests COutputSetupModel's two layers against boards on the simulated driver. The first layer is
 * a set of static helpers that turn level codes, loop counts, clock indices and memory sizes into
 * the text shown in the setup dialog, and typed text back into codes. The second layer is a model
 * built from a master board: it holds one copy per board in the chain, which Store edits from a
 * COutputSetupForm. The boards' pending settings change only when WriteBack runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boards/COutputSetupModel.h"
#include "support/CSimRig.h"

using namespace varnel;
using namespace varnel::test;

namespace {

using M = COutputSetupModel;

// A chain of boards of one type on the simulated driver.
CSimRig::COptions Chain(int boards, int type)
{
    CSimRig::COptions o;
    o.strPtxIni = PtxChainIni(boards, type);
    return o;
}

COutputBoard& Slave(CSimRig& rig)
{
    // The slave is the next board linked from the master; the cast assumes a chain of at least two
    // output boards.
    return *static_cast<COutputBoard*>(rig.Out()->m_pNext);
}

int Pending(const COutputBoard& board, size_t offset)
{
    // Reads a signed 16-bit record from the board's pending settings at one of COutputBoard's
    // record offsets. This is what WriteBack changes, unlike the model's copies.
    return board.m_pSettingsSet->GetI16(offset);
}

} // namespace

TEST(COutputSetupModelTest, LevelsShowInVoltsByTheTruncatingRule)
{
    // Code 128 is 0 V and 0 and 256 are the ends at -5 and +5 V, so each code is 5/128 V. For
    // example, 134 is 6 codes up, about 0.234 V, and shows as 0.2.
    const std::vector<std::pair<int, std::string>> cases{{127, "0.0"}, {128, "0.0"}, {129, "0.0"},
                                                         {0, "-5.0"},  {255, "5.0"}, {256, "5.0"},
                                                         {192, "2.5"}, {134, "0.2"}, {100, "-1.1"}};
    for (const auto& [code, text] : cases)
        EXPECT_EQ(M::LevelText(code), text) << code;
}

TEST(COutputSetupModelTest, TypedLevelsBecomeCodesCutToTheBoardRange)
{
    // Parsing inverts the scale and drops the fraction: " +1.0" is 128 + 25.6, which gives 153. An
    // overflowing "1e999" counts as no number and lands on 0 V, while "99" and "-1e300" are cut to
    // 256 and 0.
    const std::vector<std::pair<std::string, int>> cases{{"2.5", 192},
                                                         {"5", 256},
                                                         {"-5", 0},
                                                         {"0", 128},
                                                         {"0.0", 128},
                                                         {" +1.0", 153},
                                                         {"-2.5", 64},
                                                         // Text that is no number reads as 0 V; beyond 5 V is cut.
                                                         {"TTL", 128},
                                                         {"", 128},
                                                         {"abc", 128},
                                                         {"99", 256},
                                                         {"-1e300", 0},
                                                         {"1e999", 128}};
    for (const auto& [text, code] : cases)
        EXPECT_EQ(M::LevelCode(text), code) << text;
}

TEST(COutputSetupModelTest, LevelSpinsStepByATenthWithinFiveVolts)
{
    struct C {
        const char* text;
        int steps;
        const char* shown;
    };
    // The step is applied before the result is cut to ±5 V. So "800" stepped down is 799.9 and
    // still shows 5.0, and "junk" reads as 0 and steps up to 0.1.
    for (const C& c : {C{"4.95", 1, "5.0"}, C{"5.0", 1, "5.0"}, C{"-5.0", -1, "-5.0"}, C{"0.0", -1, "-0.1"},
                       C{"-0.1", 1, "0.0"}, C{"2.5", -1, "2.4"}, C{"junk", 1, "0.1"}, C{"800", -1, "5.0"}})
        EXPECT_EQ(M::StepLevel(c.text, c.steps), c.shown) << c.text << " " << c.steps;
}

TEST(COutputSetupModelTest, OuterLoopStepsThroughEndless)
{
    // Loop 0 is Endless. Stepping down from 1 reaches it, stepping up from it gives 1, and a
    // negative entry also steps to Endless.
    EXPECT_EQ(M::StepLoop("1", -1), "Endless");
    EXPECT_EQ(M::StepLoop("Endless", 1), "1");
    EXPECT_EQ(M::StepLoop("Endless", -1), "Endless");
    EXPECT_EQ(M::StepLoop("7", 1), "8");
    EXPECT_EQ(M::StepLoop("65535", 1), "65535");
    EXPECT_EQ(M::StepLoop("-4", 1), "Endless");
    EXPECT_EQ(M::LoopText(0), "Endless");
    EXPECT_EQ(M::LoopText(3), "3");

    EXPECT_EQ(M::ReadLoop("Endless"), 0);
    EXPECT_EQ(M::ReadLoop("12"), 12);
    // Counts above MaxLoop are cut to it. A negative count gives nullopt, so the caller keeps the
    // loop it had.
    EXPECT_EQ(M::ReadLoop("70000"), M::MaxLoop);
    EXPECT_EQ(M::ReadLoop("-3"), std::nullopt); // a negative number keeps the loop
}

TEST(COutputSetupModelTest, ListsOfferWhatTheBoardTypeHas)
{
    // Board type 256 offers no sync out, clocks or levels.
    EXPECT_EQ(M::SyncOutItems(1024), (std::vector<std::string>{"Bit 15", "Bit 14"}));
    EXPECT_EQ(M::SyncOutItems(2048), (std::vector<std::string>{"Bit 31", "Trigger"}));
    EXPECT_EQ(M::SyncOutItems(4096), (std::vector<std::string>{"Bit 31", "Bit 15"}));
    EXPECT_TRUE(M::SyncOutItems(256).empty());

    const auto sources = M::TriggerSources();
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[0].strText, "Software Trigger");
    EXPECT_EQ(sources[2].nValue, 0x1001);

    // Every clock offered carries its index in the clock table.
    EXPECT_TRUE(M::ClockSources(256).empty());
    const auto px20 = M::ClockSources(1024);
    // The PX-20 list has 26 entries, but the last one carries index 27. The value is the
    // clock-table index, not the list position, so code must store nValue and never the position.
    ASSERT_EQ(px20.size(), 26u);
    EXPECT_EQ(px20.front().strText, "External");
    EXPECT_EQ(px20.back().strText, "80 MHz");
    EXPECT_EQ(px20.back().nValue, 27);
    const auto px30 = M::ClockSources(2048);
    EXPECT_EQ(px30[23].strText, "25 MHz");
    EXPECT_EQ(px30[23].nValue, 24);
    EXPECT_TRUE(M::IsExternalClock(0));
    EXPECT_FALSE(M::IsExternalClock(27));
    EXPECT_FALSE(M::IsExternalClock(-1));

    EXPECT_EQ(M::LevelShown(1024), M::ELevel::Volts);
    EXPECT_EQ(M::LevelShown(2048), M::ELevel::Ttl);
    EXPECT_EQ(M::LevelShown(4096), M::ELevel::Ttl);
    EXPECT_EQ(M::LevelShown(256), M::ELevel::Empty);
}

TEST(COutputSetupModelTest, BoardFiguresAsShown)
{
    // Sizes are cut down to whole units, so one byte short of 1 M shows as 1023 K.
    EXPECT_EQ(M::MemoryText(4194304), "4 M");
    EXPECT_EQ(M::MemoryText(262144), "256 K");
    EXPECT_EQ(M::MemoryText(1048575), "1023 K");
    // The hex digits are padded with spaces to four places and followed by two spaces and "Hex".
    EXPECT_EQ(M::HexText(0x5850), "5850  Hex");
    EXPECT_EQ(M::HexText(1), "   1  Hex");
}

// The copies come from the pending settings; nothing reaches a board until
// WriteBack, and then the slave follows the master.
TEST(COutputSetupModelTest, CopiesReachTheBoardsOnlyThroughWriteBack)
{
    CSimRig rig(Chain(2, 1024));
    rig.Discover();
    ASSERT_NE(rig.Out(), nullptr);
    COutputBoard& master = *rig.Out();
    // This is set before the model exists, so the copy shows the pending loop of 5.
    master.SetLoop(5);
    M model(master);
    ASSERT_EQ(model.GetCount(), 2);
    EXPECT_EQ(model.Copy(0).strModel, "PX-20");
    EXPECT_EQ(model.Copy(0).nLoop, 5);
    EXPECT_EQ(model.Copy(0).nMemory, 4194304);
    EXPECT_FALSE(model.Copy(0).bSlave);
    EXPECT_TRUE(model.Copy(1).bSlave);
    EXPECT_TRUE(model.IsEditable(0));
    EXPECT_FALSE(model.IsEditable(1));

    COutputSetupForm form;
    form.nSyncOut = 1;
    form.strLoop = "Endless";
    form.nClock = 0;
    form.bClock50 = true;
    form.strClockLevel = "-2.5";
    form.nTrigSource = 0;
    form.bTrig50 = true;
    form.bPositive = true;
    form.strTrigLevel = "2.5";
    // Storing the master's form copies its shared fields to the slave's copy straight away. Sync
    // out is the exception.
    model.Store(0, form);
    EXPECT_EQ(model.Copy(1).nTrigLevel, 192);
    EXPECT_EQ(model.Copy(1).nClock, 0);
    EXPECT_EQ(model.Copy(1).nSyncOut, 1) << "sync out is each board's own";
    EXPECT_EQ(Pending(master, COutputBoard::RecTrigLevel), 128) << "nothing written before OK";

    // A slave's controls store only its sync out.
    COutputSetupForm slaveForm = form;
    slaveForm.nSyncOut = 0;
    slaveForm.nTrigSource = 1;
    // The slave's trigger source stays 0 although the form asks for 1.
    model.Store(1, slaveForm);
    EXPECT_EQ(model.Copy(1).nTrigSource, 0);

    // On WriteBack the "Endless" loop becomes 0, bPositive becomes slope 0 and each 50 Ω box
    // becomes impedance 1. Each board is also marked as modified.
    model.WriteBack();
    for (COutputBoard* board : {&master, &Slave(rig)}) {
        EXPECT_EQ(Pending(*board, COutputBoard::RecLoop), 0);
        EXPECT_EQ(Pending(*board, COutputBoard::RecTrigSource), 0);
        EXPECT_EQ(Pending(*board, COutputBoard::RecTrigSlope), 0);
        EXPECT_EQ(Pending(*board, COutputBoard::RecTrigImped), 1);
        EXPECT_EQ(Pending(*board, COutputBoard::RecTrigLevel), 192);
        EXPECT_EQ(Pending(*board, COutputBoard::RecClockImped), 1);
        // The clock level code for -2.5 V is 64 and is read unsigned.
        EXPECT_EQ(board->m_pSettingsSet->GetU16(COutputBoard::RecClockLevel), 64);
        EXPECT_EQ(board->m_nClockSet, 0);
        EXPECT_TRUE(board->m_bModified);
    }
    // The sync-out record holds the list index plus one: the master's index 1 is stored as 2 and
    // the slave's 0 as 1.
    EXPECT_EQ(Pending(master, COutputBoard::RecSyncOut), 2);
    EXPECT_EQ(Pending(Slave(rig), COutputBoard::RecSyncOut), 1);
}

// A TTL board has no levels to type: the level fields leave the levels alone.
TEST(COutputSetupModelTest, TtlBoardsKeepTheirLevels)
{
    CSimRig rig(Chain(1, 2048));
    rig.Discover();
    ASSERT_NE(rig.Out(), nullptr);
    M model(*rig.Out());
    COutputSetupForm form;
    form.strLoop = "3";
    form.strTrigLevel = "TTL";
    form.strClockLevel = "TTL";
    model.Store(0, form);
    // The "TTL" text would parse to 128 anyway, but the clock level staying at 0 shows the field
    // was ignored rather than parsed.
    EXPECT_EQ(model.Copy(0).nTrigLevel, 128);
    EXPECT_EQ(model.Copy(0).nClockLevel, 0);
    EXPECT_EQ(model.Copy(0).nLoop, 3);
    // The form's nClock is left unset here, and the board keeps its clock index of 26.
    EXPECT_EQ(model.Copy(0).nClock, 26) << "no clock chosen keeps the clock";
}
