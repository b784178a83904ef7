/*
 * Checks how driver folders are found and chosen under a base folder that CDriverTree builds on
 * disk. List gives the base itself as "sim", then the subfolders holding a driver library with its
 * configuration file, in name order. Resolve turns the environment override and the stored choice
 * into the folder to load from. InForce gives the name that choice falls back to without the
 * override. ChoiceNote words the message shown after choosing.
 */
#include "platform/CDriverFolders.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace varnel {
namespace {

namespace fs = std::filesystem;

// The build tree's layout: the simulated bench in the folder itself, the
// sigrok folder with its library and configuration, a folder of test
// libraries without configuration, and a stray file.
struct CDriverTree {
    test::CTempDir root;
    // Members initialise in declaration order, so base must stay after root: root has to be
    // constructed before File is called on it.
    std::string base = root.File("drivers");
    CDriverTree()
    {
        // The base holds both library and configuration pairs, like sigrok.
        Touch("", {"libsorel_drv.so", "SORELSCP.INC", "libptxwin.so", "PATTRIX.INC"});
        Touch("sigrok", {"libsorel_drv.so", "SORELSCP.INC", "libptxwin.so", "PATTRIX.INC"});
        // A library without its configuration file is neither listed nor accepted as a choice.
        Touch("missing-exports", {"libsorel_drv.so"});
        Touch("empty", {});
        // One library and configuration pair is enough for a folder to be listed.
        Touch("a-output-only", {"libptxwin.so", "PATTRIX.INC"});
    }
    void Touch(const std::string& sub, std::initializer_list<const char*> names)
    {
        // With an empty sub the path ends in "/" and this creates the base itself, along with any
        // missing parents.
        fs::create_directories(base + "/" + sub);
        for (const char* name : names)
            std::ofstream(base + "/" + sub + "/" + name) << "x";
    }
};

TEST(CDriverFolders, ListsTheBaseFirstThenTheSubfoldersHoldingADriverAndItsConfiguration)
{
    CDriverTree tree;
    std::vector<std::string> names;
    for (const CDriverFolder& folder : CDriverFolders::List(tree.base))
        names.push_back(folder.strName);
    EXPECT_EQ(names, (std::vector<std::string>{"sim", "a-output-only", "sigrok"}));
    // strPath joins the base and the folder name with a single "/".
    EXPECT_EQ(CDriverFolders::List(tree.base)[2].strPath, tree.base + "/sigrok");
    EXPECT_TRUE(CDriverFolders::List(tree.root.File("none")).empty());
    // A missing base and an empty path both give an empty list rather than an error.
    EXPECT_TRUE(CDriverFolders::List("").empty());
}

TEST(CDriverFolders, TheEnvironmentOverridesTheChoiceAndAnUninstalledChoiceFallsBackToTheBase)
{
    CDriverTree tree;
    const std::string sigrok = tree.base + "/sigrok";
    struct {
        const char* env;
        // The stored choice; env set to null means the variable is unset.
        std::string chosen;
        std::string folder;
        std::string inForce;
    } cases[] = {
        {nullptr, "", tree.base, "sim"},
        {nullptr, "sim", tree.base, "sim"},
        {nullptr, "sigrok", sigrok, "sigrok"},
        {nullptr, "missing-exports", tree.base, "sim"}, // no configuration: no choice
        {nullptr, "gone", tree.base, "sim"},
        {nullptr, "../drivers/sigrok", tree.base, "sim"}, // only the listed names
        {"/opt/drv", "sigrok", "/opt/drv", "sigrok"},
        {"", "sigrok", "", "sigrok"}, // an empty override means no drivers
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen + " env=" + (c.env ? c.env : "(unset)"));
        EXPECT_EQ(CDriverFolders::Resolve(c.env, tree.base, c.chosen), c.folder);
        // InForce takes no environment, so in the last two cases it still names sigrok while
        // Resolve returns the override.
        EXPECT_EQ(CDriverFolders::InForce(tree.base, c.chosen), c.inForce);
    }
}

TEST(CDriverFolders, TheNoteSaysWhenTheChoiceTakesEffect)
{
    EXPECT_EQ(CDriverFolders::ChoiceNote("sigrok", false),
              "Driver folder \"sigrok\" chosen: it is used from the next start of Varnel.");
    // When the variable is set, the note adds that the override is in effect.
    EXPECT_NE(CDriverFolders::ChoiceNote("sigrok", true).find("VARNEL_DRIVER_DIR is set and overrides it."),
              std::string::npos);
}

} // namespace
} // namespace varnel
