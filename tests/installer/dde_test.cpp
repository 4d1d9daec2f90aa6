// The DDE stand-in (local sockets) and the installer's DDE client with its
// step log, against a peer that plays the IDE.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "installer/ddeclient.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/paths.h"
#include "platform/os/dde.h"
#include "tests/installer/fake_ide.h"

namespace {

using vqtest::slurp;
namespace fs = std::filesystem;

// A temporary runtime folder and working folder for each test.
class Dde : public ::testing::Test {
 protected:
  vqtest::TempDir tmp;
  fs::path run = tmp / "run";

  void SetUp() override {
    tmp.setEnv("ZL_RUNTIME_DIR", run.c_str());  // both put back by tmp
    tmp.enter();
  }
  void TearDown() override {
    vq::setConnectPause(nullptr);
    rt::setClock(nullptr);
  }
};

TEST_F(Dde, ServiceNamesMapToSocketsInThePrivateRuntimeFolder) {
  EXPECT_EQ(rt::ddeSocketPath("ClarionWin  "), run / "dde-clarionwin");
  EXPECT_EQ(rt::ddeSocketPath("a b/c%"), run / "dde-a%20b%2Fc%25");
  EXPECT_EQ(fs::status(run).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(rt::ddeSocketPath(""), fs::path());
  EXPECT_EQ(rt::ddeSocketPath(std::string(200, 'x')), fs::path());  // too long for a socket address
  // a folder that others may enter is not used
  ::chmod(run.c_str(), 0755);
  EXPECT_EQ(rt::ddeSocketPath("ClarionWin"), fs::path());
  EXPECT_EQ(rt::ddeClient("ClarionWin"), 0);
  EXPECT_EQ(rt::errorCode(), rt::DdeNoChannelErr);
}

TEST_F(Dde, ConversationWithTheServiceAndItsErrors) {
  EXPECT_EQ(rt::ddeClient("ClarionWin"), 0);  // nobody serves it
  EXPECT_EQ(rt::errorCode(), rt::DdeNoChannelErr);

  vqtest::FakeIde peer(run, "dde-clarionwin");
  ASSERT_TRUE(peer.listening());
  std::string topic = "System";
  long ch = rt::ddeClient("CLARIONWIN", topic, 100);
  ASSERT_NE(ch, 0);
  EXPECT_EQ(rt::errorCode(), 0);
  EXPECT_TRUE(rt::ddeExecute(ch, "[One]"));
  peer.refuse = true;
  EXPECT_FALSE(rt::ddeExecute(ch, "[Two]"));
  EXPECT_EQ(rt::errorCode(), rt::DdeRefusedErr);
  rt::ddeClose(ch);
  EXPECT_FALSE(rt::ddeExecute(ch, "[Three]"));  // closed channel
  EXPECT_EQ(rt::errorCode(), rt::DdeNoChannelErr);
  EXPECT_EQ(peer.commands(), (std::vector<std::string>{"[One]", "[Two]"}));
  EXPECT_EQ(peer.topics(), std::vector<std::string>{"System"});

  peer.answering = [] { return false; };  // a server that refuses the conversation
  EXPECT_EQ(rt::ddeClient("ClarionWin"), 0);
}

TEST_F(Dde, AServiceOfAnotherUserIsNeverUsed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to serve as another user";
  fs::path sock = rt::ddeSocketPath("ClarionWin");
  ASSERT_FALSE(sock.empty());
  // A child binds the socket, becomes another user, then listens: its peer
  // credentials are those of the other user.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  std::string path = sock.string();
  pid_t pid = ::fork();
  if (pid == 0) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::setgid(65534) != 0 ||
        ::setuid(65534) != 0 || ::listen(fd, 4) != 0)
      ::_exit(1);
    (void)!::write(ready[1], "r", 1);
    int c = ::accept(fd, nullptr, nullptr);
    char buf[64];
    (void)!::read(c, buf, sizeof buf);
    (void)!::write(c, "OK\n", 3);  // it would accept anything
    (void)!::read(c, buf, sizeof buf);
    ::_exit(0);
  }
  char r;
  ASSERT_EQ(::read(ready[0], &r, 1), 1);
  EXPECT_EQ(rt::ddeClient("ClarionWin"), 0);
  EXPECT_EQ(rt::errorCode(), rt::DdeNoChannelErr);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST_F(Dde, ClientWithTheIdeRunningConnectsOnceAndSendsTheClippedCommand) {
  vqtest::FakeIde peer(run, "dde-clarionwin");
  vq::DDECLIENTCT dde;
  dde.INITCLARION("/nonexistent/ide");
  EXPECT_EQ(dde.DDE.APP, "ClarionWin");
  EXPECT_EQ(dde.DDE.TIMEOUT, 100);
  EXPECT_NE(dde.CONNECT(), 0);
  const long channel = dde.CHANNEL;
  EXPECT_EQ(dde.REGISTERTEMPLATECHAIN("C:\\tpl\\vq.tpl   ", 0), 0);
  dde.KILL();
  EXPECT_EQ(dde.CHANNEL, 0);
  EXPECT_EQ(peer.attempts(), 1);
  EXPECT_EQ(peer.commands(), std::vector<std::string>{"[RegisterTemplateChain(C:\\tpl\\vq.tpl,0)]"});
  // no Before Run: the program was not started; the channel is logged under Run Error
  EXPECT_EQ(slurp("VQDE.LOG"), "[Connect]\r\nApp=ClarionWin\r\nBefore Open Channel=ClarionWin\r\nRun Error=" +
                                   std::to_string(channel) + "\r\n");
  // without a channel nothing is sent
  dde.EXECUTE("Nothing");
  // a name that could add to the command is not sent
  dde.CONNECT();
  EXPECT_NE(dde.REGISTERTEMPLATECHAIN("x),Close(", 0), 0);
  dde.KILL();
  EXPECT_EQ(peer.commands().size(), 1u);
}

TEST_F(Dde, ClientGivesUpThirtySecondsAfterItBeganEvenAcrossMidnight) {
  auto clock = std::make_shared<rt::FakeClock>(rt::LocalDateTime{2026, 3, 1, 23, 59, 50, 0});
  rt::setClock(clock);
  long paused = 0;
  vq::setConnectPause([&](long ms) {
    paused += ms;
    clock->advanceMs(ms);
  });
  vq::DDECLIENTCT dde;
  dde.INITCLARION("/nonexistent/clarion/bin/c55ee");
  EXPECT_EQ(dde.CONNECT(), 0);
  EXPECT_GT(paused, 30000);
  EXPECT_LE(paused, 30000 + vq::kConnectPauseMs);
  // the program could not be started: the runtime's code and text are kept
  EXPECT_EQ(dde.GETERRORCODE(), -4);
  EXPECT_EQ(dde.GETERROR(), "File Not Found");
  EXPECT_EQ(slurp("VQDE.LOG"),
            "[Connect]\r\nApp=ClarionWin\r\nBefore Open Channel=ClarionWin\r\nBefore Run=ClarionWin\r\n"
            "Run Error=252\r\n");
}

}  // namespace
