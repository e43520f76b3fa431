/*
 * Checks that DecoderMessages collects the image reader messages of its own thread and lets all
 * others through to the message handler installed before it. The fixture installs a recording
 * handler, so what is passed on can be compared with what finish returns. That handler must be in
 * place before a DecoderMessages is created.
 */
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QString>
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "imaging/decoder_messages.h"

namespace tessaro {
namespace {

Q_LOGGING_CATEGORY(readerLog, "qt.gui.imageio.testing")

// What reaches the handler installed before the decodes, in place of the terminal.
std::mutex passedOnMutex;
std::vector<std::string> passedOn;

// May run on any thread that logs, hence the lock around the shared list.
void RecordPassedOn(QtMsgType, const QMessageLogContext&, const QString& message) {
  const std::lock_guard lock(passedOnMutex);
  passedOn.push_back(message.toStdString());
}

class DecoderMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    passedOn.clear();
    before_ = qInstallMessageHandler(RecordPassedOn);
  }
  void TearDown() override { qInstallMessageHandler(before_); }

  static std::vector<std::string> PassedOn() {
    const std::lock_guard lock(passedOnMutex);
    return passedOn;
  }

 private:
  QtMessageHandler before_ = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(DecoderMessagesTest, CollectsOnlyTheImageReaderMessagesOfItsOwnThread) {
  DecoderMessages messages(DecoderMessages::ErrorStream::Left);
  qCWarning(readerLog, "own reader");
  qWarning("own, but no reader's");
  // Joining at once fixes the order of the passed-on messages and ends the thread while the
  // collector is still active.
  std::jthread([] { qCWarning(readerLog, "reader beside"); }).join();
  EXPECT_EQ(messages.finish(), Lines{"own reader"});
  qCWarning(readerLog, "reader after");
  EXPECT_EQ(PassedOn(), (Lines{"own, but no reader's", "reader beside", "reader after"}));
}

TEST_F(DecoderMessagesTest, DecodesSideBySideEachHearTheirOwnAndHandBackTheLog) {
  constexpr int kThreads = 4;
  // Sized before the threads start, so each writes only to its own element and needs no lock.
  std::vector<Lines> heard(kThreads);
  {
    // The first latch holds back every message until all four collectors exist, the second every
    // finish until all have spoken. Without them the decodes might run one after another and never
    // overlap.
    std::latch allCollecting(kThreads);
    std::latch allSaid(kThreads);
    // Declared after the latches, so the threads are joined before the latches are destroyed.
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        // One captures the error stream too, as a PNG decode does beside JPEG decodes.
        DecoderMessages messages(t == 0 ? DecoderMessages::ErrorStream::Captured
                                        : DecoderMessages::ErrorStream::Left);
        allCollecting.arrive_and_wait();
        qCWarning(readerLog, "decode %d", t);
        allSaid.arrive_and_wait();
        heard[static_cast<std::size_t>(t)] = messages.finish();
      });
    }
  }
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(heard[static_cast<std::size_t>(t)], Lines{"decode " + std::to_string(t)});
  }
  qCWarning(readerLog, "after all");
  // A single entry proves that no decode message slipped through and that the recording handler is
  // active again.
  EXPECT_EQ(PassedOn(), Lines{"after all"});
}

}  // namespace
}  // namespace tessaro
