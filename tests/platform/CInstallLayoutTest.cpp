#include "platform/CInstallLayout.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace varnel {
namespace {

namespace fs = std::filesystem;

// An installed tree (bin/, lib/varnel/drivers, share/doc/varnel) in a temporary
// folder, with the build tree's places beside the program made on demand.
struct CInstalledTree {
    test::CTempDir root;
    std::string bin = root.File("bin");
    CInstalledTree()
    {
        fs::create_directories(bin);
        fs::create_directories(root.File("lib/varnel/drivers"));
        fs::create_directories(root.File("share/doc/varnel"));
        std::ofstream(root.File("share/doc/varnel/Varnel.pdf")) << "%PDF";
    }
    std::string Real(const std::string& path) const { return fs::weakly_canonical(path).string(); }
};

TEST(CInstallLayout, InstalledProgramFindsItsFilesByItsOwnLocationAndABuildTreeKeepsItsOwn)
{
    CInstalledTree tree;
    EXPECT_EQ(tree.Real(CInstallLayout::DriverDirectory(tree.bin)), tree.Real(tree.root.File("lib/varnel/drivers")));
    EXPECT_EQ(tree.Real(CInstallLayout::ManualPath(tree.bin, "Varnel.pdf")),
              tree.Real(tree.root.File("share/doc/varnel/Varnel.pdf")));

    // Beside the program wins: a build tree never picks up an installed copy.
    fs::create_directories(tree.bin + "/drivers");
    std::ofstream(tree.bin + "/Varnel.pdf") << "%PDF";
    EXPECT_EQ(CInstallLayout::DriverDirectory(tree.bin), tree.bin + "/drivers");
    EXPECT_EQ(CInstallLayout::ManualPath(tree.bin, "Varnel.pdf"), tree.bin + "/Varnel.pdf");
}

TEST(CInstallLayout, NothingInstalledNamesThePlaceBesideTheProgram)
{
    test::CTempDir dir;
    EXPECT_EQ(CInstallLayout::DriverDirectory(dir.Path()), dir.Path() + "/drivers");
    EXPECT_EQ(CInstallLayout::ManualPath(dir.Path(), "Varnel.pdf"), dir.Path() + "/Varnel.pdf");
}

} // namespace
} // namespace varnel
