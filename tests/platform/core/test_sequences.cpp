/*
 * Checks when timed sequences resume, on which clock, and what ends them. The Sequencer component
 * journals each step together with the frame number, so an entry like "step1@120" pins a
 * resumption to an exact frame. The fixture supplies one engine, object and Sequencer, and Frames
 * advances them by a fixed delta, 1/60 s by default.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/core/Log.h"

namespace {

// A component whose sequences write their progress into a journal.
class Sequencer : public Component {
public:
    explicit Sequencer(Journal& journal) : journal(journal) {}
    Journal& journal;

    // Journals before each wait, so step0 appears at the start and "done" only after the last wait
    // has ended. With count 1 that is one wait between the two entries.
    Sequence Steps(WaitClock clock, double seconds, int count) {
        for (int i = 0; i < count; ++i) {
            journal.Add("step" + std::to_string(i) + "@" + std::to_string(Time::frameCount()));
            co_await Wait{clock, seconds};
        }
        journal.Add("done@" + std::to_string(Time::frameCount()));
    }
    Sequence Inner() {
        journal.Add("inner");
        // The wait puts the throw into a later frame, when the sequence is being resumed rather
        // than started.
        co_await NextFrame();
        throw std::runtime_error("inner failed");
    }
    Sequence Outer() {
        journal.Add("outer");
        co_await Inner();
        journal.Add("unreachable");
    }
};

struct SequenceTest : ::testing::Test {
    // The order of these members matters: the Sequencer needs the object and the journal, and the
    // object needs the engine.
    Journal journal;
    Engine engine;
    SceneObject& object = engine.CreateObject("seq");
    Sequencer& sequencer = object.Attach<Sequencer>(journal);
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine.RunFrame(dt);
    }
};

TEST_F(SequenceTest, RunsToTheFirstWaitAtOnceAndGameWaitsCountScaledTime) {
    sequencer.StartSequence(sequencer.Steps(WaitClock::Game, 2.0, 2));
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"step0@0"}));
    Frames(119);
    EXPECT_EQ(journal.entries.size(), 1u);
    Frames(1);  // 2 s at 60 fps is 120 frames
    EXPECT_EQ(journal.entries.back(), "step1@120");
    Frames(120);
    EXPECT_EQ(journal.entries.back(), "done@240");
}

TEST_F(SequenceTest, GameWaitsStallAtTimeScaleZeroWhileRealWaitsRun) {
    engine.SetTimeScale(0);
    sequencer.StartSequence(sequencer.Steps(WaitClock::Game, 0.5, 1));
    sequencer.StartSequence(sequencer.Steps(WaitClock::Real, 0.5, 1));
    Frames(300);
    // Half a second at 60 fps is 30 frames. The three entries are two "step0" and this one "done".
    EXPECT_EQ(journal.Count("done@30"), 1);  // the real-time one only
    EXPECT_EQ(journal.entries.size(), 3u);
    engine.SetTimeScale(1);
    Frames(30);
    // The game wait made no progress during the 300 stalled frames and needs its full 30
    // afterwards: 300 + 30 = 330.
    EXPECT_EQ(journal.Count("done@330"), 1);
}

TEST_F(SequenceTest, AZeroWaitNeverResumesInTheFrameItBegan) {
    sequencer.StartSequence(sequencer.Steps(WaitClock::Game, 0, 1));
    EXPECT_EQ(journal.entries.size(), 1u);
    Frames(1);
    EXPECT_EQ(journal.entries.back(), "done@1");
}

TEST_F(SequenceTest, EndsWhenItsObjectIsDeactivatedButNotWhenTheComponentIsDisabled) {
    sequencer.StartSequence(sequencer.Steps(WaitClock::Frame, 0, 100));
    Frames(2);
    sequencer.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(journal.entries.back(), "step4@4");
    object.SetActive(false);
    // Reactivating at once does not revive the sequence; it would have to be started again.
    object.SetActive(true);
    Frames(5);
    EXPECT_EQ(journal.entries.back(), "step4@4");
}

TEST_F(SequenceTest, EndsWhenItsObjectIsDestroyed) {
    sequencer.StartSequence(sequencer.Steps(WaitClock::Frame, 0, 100));
    engine.Destroy(object);
    Frames(5);
    // Destruction waits for the end of the frame, so the sequence still gets one step in frame 1.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"step0@0", "step1@1"}));
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectWarnsAndDoesNothing) {
    LogCapture log;
    object.SetActive(false);
    sequencer.StartSequence(sequencer.Steps(WaitClock::Frame, 0, 1));
    // Not even "step0" is there: calling Steps only creates the sequence, and its body first runs
    // when it is started.
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 1);
}

TEST_F(SequenceTest, ANestedSequenceErrorReachesTheSequenceBoundaryAndIsLogged) {
    LogCapture log;
    sequencer.StartSequence(sequencer.Outer());
    Frames(3);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"outer", "inner"}));
    EXPECT_TRUE(log.Contains("Sequencer on 'seq' threw in a timed sequence: inner failed", LogLevel::Error));
}

TEST_F(SequenceTest, StopAllSequencesEndsThem) {
    sequencer.StartSequence(sequencer.Steps(WaitClock::Frame, 0, 100));
    sequencer.StartSequence(sequencer.Steps(WaitClock::Frame, 0, 100));
    sequencer.StopAllSequences();
    Frames(3);
    // Just the "step0" of each, written on starting.
    EXPECT_EQ(journal.entries.size(), 2u);
}

}  // namespace
