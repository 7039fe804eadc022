// The script console through the real binary: its commands, output lines and exit codes.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/RunGame.h"

namespace th {
namespace {

using test::RunGame;
using test::TempDir;

TEST(ConsoleTest, GetSetAndStoreCommandsPrintTheirLines) {
    TempDir dir("console");
    auto r = RunGame(R"(# a comment, then commands
set GameManager.LevelSelected 4
get GameManager.LevelSelected
set GameManager.skiplevel true
get GameManager.skiplevel
store set Greeting string hello there  world
store get Greeting
store set Coins int 1500
get PlayerData.GameCoins
store set Acceleration0 float 8.25
store get Acceleration0
store delete Coins
store get Coins
get PlayerData.ModeUrbanLevel
get Time.timeScale
set Time.timeScale 0.5
get Time.timeScale
)",
                     dir.str());
    EXPECT_EQ(r.status, 0) << r.output;
    // Each line is looked up on its own, so the order of the output is not checked here. The
    // wanted line is streamed first so that a failure names the one that is absent.
    for (const char* line :
         {"GameManager.LevelSelected = 4", "GameManager.skiplevel = true",
          "store Greeting = hello there  world", "PlayerData.GameCoins = 1500",
          "store Acceleration0 = 8.25", "store Coins absent", "PlayerData.ModeUrbanLevel = 1",
          "Time.timeScale = 1", "Time.timeScale = 0.5"})
        EXPECT_TRUE(r.Has(line)) << line << "\n" << r.output;
}

// Counts the lines that begin with the prefix. rfind with position 0 can match only at the start
// of a line, so it returns 0 for a match and the comparison adds 1; the same words further along a
// line do not count.
int ExpectFailures(const test::RunResult& r) {
    int failures = 0;
    for (auto& l : r.lines)
        failures += l.rfind("expect failed:", 0) == 0;
    return failures;
}

TEST(ConsoleTest, ExpectFailuresReportAndExitOne) {
    TempDir dir("expect");
    auto r = RunGame(R"(store set Coins int 500
expect Coins == 500
expect Coins >= 499.5
expect Coins < 100
expect PlayerData.Mode == 
store set Mode string OffRoad
expect PlayerData.Mode contains Road
expect PlayerData.Mode == Parking
expect Missing == absent
get Scene.name
)",
                     dir.str());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(r.Has("expect failed: 4: 500")) << r.output;
    EXPECT_TRUE(r.Has("expect failed: 8: OffRoad")) << r.output;
    // The script goes on after a failed expect.
    EXPECT_TRUE(r.Has("Scene.name = Untitled")) << r.output;
    // Exactly two failures also proves that the other expects in the script held, since a passing
    // expect is not otherwise looked for.
    EXPECT_EQ(ExpectFailures(r), 2);
}

TEST(ConsoleTest, ScriptErrorsStopTheRunWithStatusTwo) {
    // The two limits on time agree at 60 frames a second: 166666 seconds are 9999960 frames, just
    // within the 10000000 that frames accepts, while 166667 seconds would be 10000020.
    struct Case {
        const char* script;
        const char* line;
    } cases[] = {
        {"get Scene.name\nfly away\nget Scene.name\n", "error: 2: unknown command 'fly'"},
        {"get Nope.x\n", "error: 1: unknown component type 'Nope'"},
        {"get GameManager.Nope\n", "error: 1: 'GameManager' has no field 'Nope'"},
        {"set GameManager.LevelSelected four\n", "error: 1: 'four' is not an integer"},
        {"scene 9\n", "error: 1: no scene '9' in the build list"},
        {"wait soon\n", "error: 1: wait needs seconds"},
        {"store set K int 1.5\n", "error: 1: '1.5' is not a 32-bit integer"},
        {"call GameManager.Fly\n", "error: 1: 'GameManager' has no operation 'Fly'"},
        // Values the target cannot hold are refused, never wrapped, stored as inf or run.
        {"set Time.timeScale 1e30\n", "error: 1: Time.timeScale takes a number from 0 to 100"},
        {"set Time.timeScale nan\n", "error: 1: Time.timeScale takes a number from 0 to 100"},
        {"set Time.timeScale -1\n", "error: 1: Time.timeScale takes a number from 0 to 100"},
        {"set PlayerData.GameCoins 3000000000\n", "error: 1: '3000000000' is not an integer"},
        {"set GameManager.LevelSelected 3000000000\n", "error: 1: '3000000000' is not an integer"},
        {"scene 0\nset SplashManager.loadingTime nan\n", "error: 2: 'nan' is not a number"},
        {"call MenuHandler.Mode1_Level 3000000000\n",
         "error: 1: 'MenuHandler.Mode1_Level' takes an integer"},
        {"frames 1e300\n", "error: 1: frames of more than 10000000"},
        {"wait 1e300\n", "error: 1: wait of more than 166666 seconds"},
        {"scene 1e300\n", "error: 1: no scene '1e300' in the build list"},
        {"store set K float 1e39\n", "error: 1: '1e39' is not a number a 32-bit float can hold"},
        {"store set K float inf\n", "error: 1: 'inf' is not a number a 32-bit float can hold"},
        // An order compares numbers only, never the text of "NaN".
        {"store set Coins int 500\nexpect Coins > NaN\n",
         "error: 2: 'NaN' is not a number (> compares numbers)"},
        {"expect Coins <= absent\n", "error: 1: 'absent' is not a number (<= compares numbers)"},
    };
    for (auto& c : cases) {
        // A new folder for each case keeps a value stored by one, such as Coins, from reaching the
        // next.
        TempDir dir("errors");
        auto r = RunGame(c.script, dir.str());
        EXPECT_EQ(r.status, 2) << c.script << r.output;
        EXPECT_TRUE(r.Has(c.line)) << "want: " << c.line << "\ngot:\n" << r.output;
        // Must stop the test here, because back() on an empty vector is undefined.
        ASSERT_FALSE(r.lines.empty());
        // The error has to be the final line. In the first case a third command, another get
        // Scene.name, would print after it if the script went on.
        EXPECT_EQ(r.lines.back(), c.line) << "nothing runs after the error";
    }
}

TEST(ConsoleTest, OrdersCompareNumbersAndQuotedValuesKeepTheirBlanks) {
    TempDir dir("quoted");
    auto r = RunGame(R"(store set Greeting string "  two  spaces  "
store get Greeting
expect Greeting == "  two  spaces  "
expect Greeting != two  spaces
store set Plain string   inner  blanks kept   
store get Plain
expect Missing >= 0
expect Greeting < 1
store set Coins int 500
expect Coins > 499.5
expect Coins == 500.0
)",
                     dir.str());
    EXPECT_EQ(r.status, 1) << r.output;
    // Three blanks follow the equals sign: one from the output format and two from the stored
    // value.
    EXPECT_TRUE(r.Has("store Greeting =   two  spaces  ")) << r.output;
    EXPECT_TRUE(r.Has("store Plain = inner  blanks kept")) << r.output;
    // An absent key or a text is no number: an order on it fails, whatever the texts' order.
    EXPECT_TRUE(r.Has("expect failed: 7: absent")) << r.output;
    EXPECT_TRUE(r.Has("expect failed: 8:   two  spaces  ")) << r.output;
    EXPECT_EQ(ExpectFailures(r), 2) << r.output;
}

TEST(ConsoleTest, AnErrorShowsAHugeLineByItsEnds) {
    TempDir dir("huge");
    // 1 << 20 gives 1048576 digits, far beyond both the 32-bit range and the length an error line
    // may have.
    const std::string digits(1 << 20, '9');
    auto r = RunGame("store set Coins int " + digits + "\n", dir.str());
    EXPECT_EQ(r.status, 2);
    ASSERT_FALSE(r.lines.empty());
    const std::string& line = r.lines.back();
    // The message keeps the first digits, a note of how many characters were dropped and the last
    // digits, so it stays short however long the value is. The checks below take these three parts
    // in turn.
    EXPECT_LT(line.size(), 400u);
    EXPECT_EQ(line.rfind("error: 1: '999", 0), 0u) << line;
    EXPECT_NE(line.find(" characters left out) ..."), std::string::npos) << line;
    EXPECT_TRUE(line.ends_with("999' is not a 32-bit integer")) << line;
    // Bounds the whole output and not just the last line, so echoing the script line anywhere
    // before the error would fail too.
    EXPECT_LT(r.output.size(), 2000u) << "the line was printed back";
}

TEST(ConsoleTest, AFolderIsNoScript) {
    TempDir dir("folder");
    const std::string folder = dir.str() + "/scripts";
    std::filesystem::create_directories(folder);
    const std::string out = dir.str() + "/out.txt";
    // Started by hand because RunGame takes the text of a script, while this needs a path. The
    // single quotes let paths contain blanks, and 2>&1 puts error output in the same file.
    const int st = std::system((std::string(TRAILHEAD_BIN) + " --headless --data-dir '" +
                                dir.str() + "' --script '" + folder + "' > '" + out + "' 2>&1")
                                   .c_str());
    // std::system returns a wait status, not an exit code, so it has to be unpacked; a game ended
    // by a signal fails the first half.
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 2) << st;
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("error: cannot read script " + folder + ": it is a folder"),
              std::string::npos)
        << text;
}

TEST(ConsoleTest, AWriteThatIsNotSavedIsAnError) {
    // A data folder where no file can be made: the game plays from memory and says so.
    TempDir dir("unsaved");
    // A regular file in the middle of a path makes it impossible to create anything below it, even
    // for a user whom permission bits would not stop. The temporary stream closes at the end of
    // this statement, so the file exists before the game starts.
    std::ofstream(dir.path() / "in-the-way") << "a file, not a folder";
    const std::string data = dir.str() + "/in-the-way/data";
    auto r = RunGame("store set Coins int 500\nget PlayerData.GameCoins\n", dir.str(),
                     "--data-dir '" + data + "'");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_TRUE(r.output.find("error: 1: store Coins was not saved: no saved game can be written "
                              "in " +
                              data) != std::string::npos)
        << r.output;
}

TEST(ConsoleTest, ASaveExportsAndImportsBetweenDataFolders) {
    TempDir from("export"), to("import");
    // Both folders must hold known values first: 7700 to move, and 3 to show later whether an
    // import touched the target.
    ASSERT_EQ(
        RunGame("store set Coins int 7700\nstore set Mode string OffRoad\n", from.str()).status, 0);
    ASSERT_EQ(RunGame("store set Coins int 3\n", to.str()).status, 0);
    const std::string file = from.str() + "/moved.save";
    const std::string bin = TRAILHEAD_BIN;
    // Returns the raw wait status with all output dropped. Zero means a normal exit with code 0;
    // any other value covers an error code as well as a signal.
    auto run = [&](const std::string& args) {
        return std::system((bin + " " + args + " > /dev/null 2>&1").c_str());
    };
    EXPECT_EQ(run("--data-dir '" + from.str() + "' --export-save '" + file + "'"), 0);
    // A file that is not a save is refused and changes nothing.
    std::ofstream(to.path() / "junk.save") << "Coins=99999";
    // The refused import comes before the good one, while the target still holds 3, so a partial
    // or mistaken import would show in the read that follows.
    EXPECT_NE(run("--data-dir '" + to.str() + "' --import-save '" + to.str() + "/junk.save'"), 0);
    auto still = RunGame("get PlayerData.GameCoins\n", to.str());
    EXPECT_TRUE(still.Has("PlayerData.GameCoins = 3")) << still.output;

    EXPECT_EQ(run("--data-dir '" + to.str() + "' --import-save '" + file + "'"), 0);
    // Mode was never set in the target folder, so OffRoad can only have come with the imported
    // save.
    auto r = RunGame("get PlayerData.GameCoins\nget PlayerData.Mode\n", to.str());
    EXPECT_TRUE(r.Has("PlayerData.GameCoins = 7700")) << r.output;
    EXPECT_TRUE(r.Has("PlayerData.Mode = OffRoad")) << r.output;
}

// A game started on `dir` that reads its script from a pipe, so it runs until told to quit.
class RunningGame {
public:
    // popen in write mode gives a pipe to the game's standard input, which "--script -" reads.
    // Such a pipe carries one direction only, so the output goes to a file that Send reads.
    explicit RunningGame(const std::string& dir) : out_(dir + "/running.out") {
        pipe_ = popen((std::string(TRAILHEAD_BIN) + " --headless --data-dir '" + dir +
                       "' --script - > '" + out_ + "' 2>&1")
                          .c_str(),
                      "w");
    }
    // Ends the game and waits for it, so no process outlives a test that stops at a failed ASSERT.
    // Declare the object after its TempDir: it is then destroyed first, while the folder still
    // exists.
    ~RunningGame() { Quit(); }
    // A copy would hold the same FILE and close it a second time.
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    // Sends a line and waits (10 s at most) until the game has printed `until`.
    bool Send(const std::string& line, const std::string& until) {
        if (!pipe_) return false;
        std::fputs((line + "\n").c_str(), pipe_);
        // A pipe stream is fully buffered, so without the flush the line would stay in this
        // process and the wait below would run out.
        std::fflush(pipe_);
        // 1000 rounds of 10 ms make the 10 seconds. Each round reads the file from its start, so
        // `until` must be text the game has not printed before, or the call returns at once on old
        // output.
        for (int i = 0; i < 1000; ++i) {
            std::ifstream in(out_);
            std::string text((std::istreambuf_iterator<char>(in)), {});
            if (text.find(until) != std::string::npos) return true;
            usleep(10'000);
        }
        return false;
    }
    // Returns the exit code, or -1 if the game never started, was already ended or died by a
    // signal. pclose waits for the process, and clearing pipe_ makes a second call, such as the
    // one from the destructor, harmless.
    int Quit() {
        if (!pipe_) return -1;
        std::fputs("quit\n", pipe_);
        const int st = pclose(pipe_);
        pipe_ = nullptr;
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }

private:
    std::string out_;
    // Null when popen failed or once Quit has run; Send and Quit both test it first.
    FILE* pipe_ = nullptr;
};

TEST(ConsoleTest, ASecondGameOrAnImportOnARunningGamesFolderIsRefused) {
    TempDir dir("locked"), other("other");
    // Prepares a real save in another folder, so that the later refusal is due to the running game
    // and not to a bad file.
    ASSERT_EQ(RunGame("store set Coins int 9999\n", other.str()).status, 0);
    const std::string bin = TRAILHEAD_BIN;
    const std::string save = other.str() + "/moved.save";
    ASSERT_EQ(std::system((bin + " --data-dir '" + other.str() + "' --export-save '" + save +
                           "' > /dev/null 2>&1")
                              .c_str()),
              0);

    RunningGame game(dir.str());
    // Waiting for the reply proves that the game is up and has the folder before the rivals start;
    // otherwise one of them could get there first. The two commands go as one text, and the wait
    // is for the answer to the second.
    ASSERT_TRUE(game.Send("store set Coins int 100\nstore get Coins", "store Coins = 100"));
    auto second = RunGame("store set Coins int 5\n", dir.str());
    EXPECT_EQ(second.status, 2) << second.output;
    EXPECT_NE(
        second.output.find("trailhead: another game is running on " + dir.str() + " (process "),
        std::string::npos)
        << second.output;
    const std::string importOut = dir.str() + "/import.out";
    const int st = std::system((bin + " --data-dir '" + dir.str() + "' --import-save '" + save +
                                "' > '" + importOut + "' 2>&1")
                                   .c_str());
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 2) << st;
    std::ifstream in(importOut);
    const std::string said((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(said.find("another game is running on " + dir.str()), std::string::npos) << said;
    EXPECT_NE(said.find("(the saved game is unchanged)"), std::string::npos) << said;

    // The running game's later writes are its own; nothing of the import mixed in.
    ASSERT_TRUE(game.Send("store set Coins int 300\nstore get Coins", "store Coins = 300"));
    // The game has to be gone before the next RunGame, which would otherwise be refused like the
    // second one.
    EXPECT_EQ(game.Quit(), 0);
    // 300 is the running game's own last write; 5 would mean the second game had written, and 9999
    // that the import had.
    auto after = RunGame("get PlayerData.GameCoins\n", dir.str());
    EXPECT_TRUE(after.Has("PlayerData.GameCoins = 300")) << after.output;
}

TEST(ConsoleTest, AKilledGamesLockDoesNotBlockTheNextStart) {
    TempDir dir("killed");
    // The shell becomes the game, so its process id is the game's.
    FILE* p = popen(("echo $$ > '" + dir.str() + "/pid'; exec " + std::string(TRAILHEAD_BIN) +
                     " --headless --data-dir '" + dir.str() + "' --script - > /dev/null 2>&1")
                        .c_str(),
                    "w");
    ASSERT_NE(p, nullptr);
    std::fputs("store set Coins int 40\n", p);
    std::fflush(p);
    pid_t pid = 0;
    // Polls for up to 10 seconds until the lock file holds a process id. While the file is absent
    // or empty the read fails and pid stays 0, which keeps the loop going.
    for (int i = 0; i < 1000 && !pid; ++i) {
        std::ifstream in(dir.path() / "trailhead.lock");
        in >> pid;
        if (!pid) usleep(10'000);
    }
    // Also guards the kill below: with a pid of 0 it would signal the whole process group, this
    // test included.
    ASSERT_GT(pid, 0) << "the game took no lock";
    // SIGKILL cannot be caught, so the game gets no chance to give up its lock itself.
    kill(pid, SIGKILL);
    // Because of the exec, this waits for the game itself and not for a shell around it, so the
    // process is gone before the next start.
    pclose(p);
    auto r = RunGame("store set Coins int 41\nget PlayerData.GameCoins\n", dir.str());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(r.Has("PlayerData.GameCoins = 41")) << r.output;
}

// The frame count runs on across scene loads: two scene commands make 4, half a second adds 30 for
// 34, and three more frames give 37.
TEST(ConsoleTest, ScenesLoadByIndexAndNameAndTimeAdvances) {
    TempDir dir("scenes");
    auto r = RunGame(R"(scene 1
get Scene.name
scene New Scene
get Scene.buildIndex
get Time.frameCount
wait 0.5
get Time.frameCount
frames 3
get Time.frameCount
quit
get Scene.name
)",
                     dir.str());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(r.Has("Scene.name = MainMenu")) << r.output;
    EXPECT_TRUE(r.Has("Scene.buildIndex = 2")) << r.output;
    EXPECT_TRUE(r.Has("Time.frameCount = 4")) << r.output;   // two frames per scene command
    EXPECT_TRUE(r.Has("Time.frameCount = 34")) << r.output;  // 0.5 s at 60 frames a second
    EXPECT_TRUE(r.Has("Time.frameCount = 37")) << r.output;
    // The earlier get Scene.name printed MainMenu, so this line could only come from the one after
    // quit.
    EXPECT_FALSE(r.Has("Scene.name = New Scene")) << "nothing runs after quit";
}

// The field is set before the scene is loaded and read after it; a manager rebuilt along with the
// scene would have lost the 3.
TEST(ConsoleTest, TheAppWideManagerKeepsItsFieldsIntoAScene) {
    TempDir dir("gm");
    auto r =
        RunGame("set GameManager.ModeSelected 3\nscene New Scene\nget GameManager.ModeSelected\n",
                dir.str());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(r.Has("GameManager.ModeSelected = 3")) << r.output;
}

// Two separate processes share one data folder, and the first gives no save command, so store set
// alone must be enough to reach the disk.
TEST(ConsoleTest, ProgressSurvivesARestart) {
    TempDir dir("restart");
    auto first =
        RunGame("store set Coins int 2500\nstore set Mode string UrbanModeParking\n", dir.str());
    ASSERT_EQ(first.status, 0) << first.output;
    auto second = RunGame("get PlayerData.GameCoins\nget PlayerData.Mode\n", dir.str());
    EXPECT_TRUE(second.Has("PlayerData.GameCoins = 2500")) << second.output;
    EXPECT_TRUE(second.Has("PlayerData.Mode = UrbanModeParking")) << second.output;
}

// Each shipped script is its own case, so the long ones run side by side.
std::vector<std::string> ShippedScripts() {
    std::vector<std::string> names;
    // Looks at the top level of the folder only and skips subfolders. A missing folder throws, as
    // this form of directory_iterator takes no error code.
    for (auto& entry :
         std::filesystem::directory_iterator(std::string(TRAILHEAD_CONTENT_DIR) + "/scripts"))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting keeps the order of the cases the same from run to
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

class ShippedScriptTest : public ::testing::TestWithParam<std::string> {};

// The file is read here and passed on as text. Status 0 rules out a failed expect, which gives 1,
// as well as a script error, which gives 2.
TEST_P(ShippedScriptTest, RunsCleanly) {
    TempDir dir("shipped");
    const std::string path = std::string(TRAILHEAD_CONTENT_DIR) + "/scripts/" + GetParam();
    std::ifstream in(path);
    std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto r = RunGame(script, dir.str());
    EXPECT_EQ(r.status, 0) << path << "\n" << r.output;
    for (auto& l : r.lines)
        EXPECT_EQ(l.rfind("error:", 0), std::string::npos) << path << ": " << l;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ShippedScriptTest, ::testing::ValuesIn(ShippedScripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest allows only letters, digits and underscores in a case
                             // name, so drive.txt would become drive_txt. Names must also be
                             // unique: two scripts that differ only in punctuation would clash.
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace th
