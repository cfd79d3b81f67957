// The one reader of data files: what it refuses, and that a refusal never blocks or reads a device.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/data/DataFiles.h"

namespace {

namespace fs = std::filesystem;

// Builds a data folder inside a larger temporary root, so tests can put files beside the folder
// and check that they stay out of reach. The reader under test is pointed at the inner folder.
class DesktopDataFilesTest : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, so the reader is constructed while
    // its folder does not exist yet. DesktopDataFiles therefore has to accept a folder that
    // appears later.
    DesktopDataFilesTest() {
        fs::create_directories(folder / "scenes");
        std::ofstream(folder / "scenes" / "A.scene.json") << R"({"objects": []})";
        // Despite its text this file lies inside the data folder: './secret.txt' is refused for
        // how the path is written, and the link tests read the file.
        std::ofstream(folder / "secret.txt") << "outside";
    }
    ~DesktopDataFilesTest() override { fs::remove_all(root); }

    // Turns an attempt into one string, the message of the DataFileError or "read" on success, so
    // a table can list both outcomes. Any other exception type escapes and fails the test.
    std::string Refusal(std::string_view path) {
        try {
            files.Read(path);
        } catch (const DataFileError& e) {
            return e.what();
        }
        return "read";
    }

    // Each test in its own folder: ctest runs them in parallel processes.
    fs::path root = fs::path(::testing::TempDir()) / ("sr_data_files_" + std::to_string(getpid()));
    // Members initialise in declaration order, so root must stay above folder and folder above
    // files.
    fs::path folder = root / "data";
    DesktopDataFiles files{folder.string()};
};

TEST_F(DesktopDataFilesTest, ReadsTheBytesOfAFileUnderTheFolder) {
    DataFile file = files.Read("scenes/A.scene.json");
    EXPECT_EQ(file.path, "scenes/A.scene.json");
    EXPECT_EQ(file.bytes, R"({"objects": []})");
}

TEST_F(DesktopDataFilesTest, RefusesPathsThatLeaveOrDoNotNameAFileOfTheFolder) {
    // The target exists, so the '..' cases cannot be refused merely because nothing is there.
    std::ofstream(root / "secret.txt") << "outside the data folder";
    const struct {
        // A std::string with an explicit length of 14 keeps the characters after the embedded NUL.
        // A plain C string would end at 'scenes/A'.
        std::string path, message;
    } cases[] = {
        {"", "'': is not a path inside the data folder"},
        {"/etc/passwd", "'/etc/passwd': is not a path inside the data folder"},
        {"../secret.txt", "'../secret.txt': is not a path inside the data folder"},
        {"scenes/../../secret.txt", "'scenes/../../secret.txt': is not a path inside the data folder"},
        {"scenes//A.scene.json", "'scenes//A.scene.json': is not a path inside the data folder"},
        {"./secret.txt", "'./secret.txt': is not a path inside the data folder"},
        {"scenes\\A.scene.json", "'scenes\\A.scene.json': is not a path inside the data folder"},
        {std::string("scenes/A\0.json", 14), "'scenes/A\\x00.json': is not a path inside the data folder"},
        {"scenes/", "'scenes/': is not a path inside the data folder"},
        {"scenes", "'scenes': is not a regular file"},
        {"scenes/B.scene.json", "'scenes/B.scene.json': no such file"},
    };
    for (const auto& c : cases) EXPECT_NE(Refusal(c.path).find(c.message), std::string::npos) << c.path;
}

TEST_F(DesktopDataFilesTest, RefusesAFifoADeviceAndAFileOverTheSizeLimitWithoutReadingThem) {
    // Opening a FIFO for reading normally waits for a writer. None exists here, so a reader that
    // opened it that way would hang the test.
    ASSERT_EQ(::mkfifo((folder / "scenes" / "Fifo.scene.json").c_str(), 0600), 0);
    // The link points out of the folder, so the folder check answers before the kind of file
    // matters. Reading the device would go on without end.
    fs::create_symlink("/dev/zero", folder / "scenes" / "Zero.scene.json");
    {
        std::ofstream huge(folder / "scenes" / "Huge.scene.json");
    }
    // 8 MiB is 8388608 bytes, so one more gives the 8388609 in the message.
    fs::resize_file(folder / "scenes" / "Huge.scene.json", DataFiles::kMaxFileBytes + 1);  // sparse: no disk used
    EXPECT_EQ(Refusal("scenes/Fifo.scene.json"), "'scenes/Fifo.scene.json': is not a regular file");
    EXPECT_EQ(Refusal("scenes/Zero.scene.json"), "'scenes/Zero.scene.json': leads outside the data folder");
    EXPECT_EQ(Refusal("scenes/Huge.scene.json"),
              "'scenes/Huge.scene.json': is 8388609 bytes, over the 8 MiB a data file may hold");
    // The limit is inclusive: a file of exactly kMaxFileBytes is read in full.
    fs::resize_file(folder / "scenes" / "Huge.scene.json", DataFiles::kMaxFileBytes);
    EXPECT_EQ(files.Read("scenes/Huge.scene.json").bytes.size(), DataFiles::kMaxFileBytes);
}

// The folder check follows symbolic links: where a link leads decides, not the path's text.
TEST_F(DesktopDataFilesTest, ASymbolicLinkIsReadOnlyWhenItLeadsToAFileInsideTheFolder) {
    fs::create_directories(root / "elsewhere");
    std::ofstream(root / "elsewhere" / "B.scene.json") << "outside";
    std::ofstream(root / "secret.txt") << "outside the data folder";
    fs::create_symlink(root / "secret.txt", folder / "scenes" / "Secret.scene.json");
    // A relative target counts from the folder holding the link, so two steps up from data/scenes
    // reach root.
    fs::create_symlink("../../secret.txt", folder / "scenes" / "Relative.scene.json");
    // Here a directory in the middle of the path is the link, so resolving just the last name
    // would not be enough to refuse 'linked/B.scene.json'.
    fs::create_symlink(root / "elsewhere", folder / "linked");
    fs::create_symlink("A.scene.json", folder / "scenes" / "Alias.scene.json");
    fs::create_symlink(folder / "secret.txt", folder / "scenes" / "Inside.scene.json");
    fs::create_symlink("Nowhere.scene.json", folder / "scenes" / "Dangling.scene.json");
    const struct {
        std::string path, result;
    } cases[] = {
        {"scenes/Secret.scene.json", "'scenes/Secret.scene.json': leads outside the data folder"},
        {"scenes/Relative.scene.json", "'scenes/Relative.scene.json': leads outside the data folder"},
        {"linked/B.scene.json", "'linked/B.scene.json': leads outside the data folder"},
        {"scenes/Dangling.scene.json", "'scenes/Dangling.scene.json': no such file"},
        {"scenes/A.scene.json/x", "'scenes/A.scene.json/x': no such file"},
        {"scenes/Alias.scene.json", "read"},
        {"scenes/Inside.scene.json", "read"},
    };
    for (const auto& c : cases) EXPECT_EQ(Refusal(c.path), c.result) << c.path;
    EXPECT_EQ(files.Read("scenes/Alias.scene.json").bytes, R"({"objects": []})");

    // A data folder that is itself a link is read through it.
    fs::create_symlink(folder, root / "data-link");
    EXPECT_EQ(DesktopDataFiles((root / "data-link").string()).Read("secret.txt").bytes, "outside");
}

}  // namespace
