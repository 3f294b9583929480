/*
 * Checks how ThreadControlBlock starts a thread, hands back its result and cleans up. Start takes
 * over a runnable and gives a block, or null when no thread could be created; the owner later
 * passes the block to JoinAndFree, which also clears the pointer. Shared atomic counters record
 * runs and deletions, and Worker supplies a body that stays blocked until its owner stops it.
 */
#include "oxa/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>

namespace {

using oxa::detail::ThreadControlBlock;

// Counts its own destruction so that a test can tell the runnable was deleted exactly once.
class CountingRunnable : public oxa::ThreadRunnableBase {
public:
    // The counters are held by reference and the destructor writes to one of them, so they must
    // outlive the runnable, which may be deleted on the new thread.
    CountingRunnable(std::atomic<int>& runs, std::atomic<int>& deletions, int result)
        : m_runs(runs), m_deletions(deletions), m_result(result) {}
    ~CountingRunnable() override { ++m_deletions; }
    int Run() override {
        ++m_runs;
        return m_result;
    }

private:
    std::atomic<int>& m_runs;
    std::atomic<int>& m_deletions;
    int m_result;
};

// An owner in the style of the framework's users: a body that waits for its stop flag.
class Worker {
public:
    // The wait sits in a loop because a condition variable can wake without cause and serves both
    // flags here. If Stop came first, m_stop is already true and the body does not wait at all.
    int Body() {
        pthread_mutex_lock(&m_mutex);
        m_started = true;
        pthread_cond_broadcast(&m_cond);
        while (!m_stop)
            pthread_cond_wait(&m_cond, &m_mutex);
        pthread_mutex_unlock(&m_mutex);
        ++m_bodyRuns;
        return 7;
    }
    void WaitStarted() {
        pthread_mutex_lock(&m_mutex);
        while (!m_started)
            pthread_cond_wait(&m_cond, &m_mutex);
        pthread_mutex_unlock(&m_mutex);
    }
    void Stop() {
        pthread_mutex_lock(&m_mutex);
        m_stop = true;
        pthread_cond_broadcast(&m_cond);
        pthread_mutex_unlock(&m_mutex);
    }
    // The thread must have been joined by now, since the body uses both the mutex and the
    // condition.
    ~Worker() {
        pthread_cond_destroy(&m_cond);
        pthread_mutex_destroy(&m_mutex);
    }

    std::atomic<int> m_bodyRuns{0};

private:
    pthread_mutex_t m_mutex = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t m_cond = PTHREAD_COND_INITIALIZER;
    bool m_started = false;
    bool m_stop = false;
};

// Returns once the thread has set done. It does not join, so the block still belongs to the caller
// and must go to JoinAndFree.
void WaitDone(ThreadControlBlock* block) {
    pthread_mutex_lock(&block->mutex);
    while (!block->done)
        pthread_cond_wait(&block->condition, &block->mutex);
    pthread_mutex_unlock(&block->mutex);
}

// Stands in for pthread_create and reports failure without starting a thread or touching its
// arguments.
int FailingCreate(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; }

TEST(ThreadControlBlock, RunsMemberFunctionUntilOwnerStopsIt) {
    Worker worker;
    ThreadControlBlock* block =
        ThreadControlBlock::Start(oxa::detail::MakeThreadRunnable(&Worker::Body, worker));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->joinable);
    EXPECT_EQ(block->conditionPtr, &block->condition);
    // Makes sure the body is running before it is told to stop, so the test covers a thread that
    // really had to be woken.
    worker.WaitStarted();
    worker.Stop();
    ThreadControlBlock::JoinAndFree(block);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(worker.m_bodyRuns.load(), 1);
}

TEST(ThreadControlBlock, BodyFinishedBeforeJoinLeavesBlockToOwner) {
    std::atomic<int> runs{0}, deletions{0};
    ThreadControlBlock* block = ThreadControlBlock::Start(new CountingRunnable(runs, deletions, 3));
    ASSERT_NE(block, nullptr);
    WaitDone(block);
    // The runnable is deleted before done is set.
    EXPECT_EQ(deletions.load(), 1);
    EXPECT_EQ(block->runnable, nullptr);
    ThreadControlBlock::JoinAndFree(block);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(deletions.load(), 1);
}

TEST(ThreadControlBlock, ExitValueIsBodyResult) {
    std::atomic<int> runs{0}, deletions{0};
    ThreadControlBlock* block = ThreadControlBlock::Start(new CountingRunnable(runs, deletions, 42));
    ASSERT_NE(block, nullptr);
    void* exitValue = nullptr;
    // Joins by hand to read the exit value. Clearing joinable then keeps JoinAndFree from joining
    // the same thread twice, which POSIX leaves undefined.
    ASSERT_EQ(pthread_join(block->thread, &exitValue), 0);
    block->joinable = false;
    EXPECT_EQ(reinterpret_cast<intptr_t>(exitValue), 42);
    ThreadControlBlock::JoinAndFree(block);
    EXPECT_EQ(deletions.load(), 1);
}

TEST(ThreadControlBlock, CreationFailureDeletesRunnableOnceAndGivesNoBlock) {
    std::atomic<int> runs{0}, deletions{0};
    oxa::detail::SetThreadCreateFnForTesting(&FailingCreate);
    ThreadControlBlock* block = ThreadControlBlock::Start(new CountingRunnable(runs, deletions, 0));
    // The replacement function stays in force until reset, so it is taken out before any fatal
    // assertion could leave the test and pass it on to later ones.
    oxa::detail::SetThreadCreateFnForTesting(nullptr);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(runs.load(), 0);
    EXPECT_EQ(deletions.load(), 1);
    ThreadControlBlock::JoinAndFree(block);  // empty pointer: nothing happens
    EXPECT_EQ(block, nullptr);

    // Creation works again once the failure is gone.
    block = ThreadControlBlock::Start(new CountingRunnable(runs, deletions, 0));
    ASSERT_NE(block, nullptr);
    ThreadControlBlock::JoinAndFree(block);
    // The counters continue from the failed start: that runnable was deleted without running, so
    // one run stands against two deletions.
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(deletions.load(), 2);
}

TEST(ThreadControlBlock, ManyThreadsStartAndJoin) {
    std::atomic<int> runs{0}, deletions{0};
    ThreadControlBlock* blocks[16];
    for (auto& b : blocks) {
        b = ThreadControlBlock::Start(new CountingRunnable(runs, deletions, 0));
        ASSERT_NE(b, nullptr);
    }
    // Starts joining only after all 16 were started, so the threads may overlap. The loop needs a
    // reference because JoinAndFree changes the pointer it is given.
    for (auto& b : blocks)
        ThreadControlBlock::JoinAndFree(b);
    EXPECT_EQ(runs.load(), 16);
    EXPECT_EQ(deletions.load(), 16);
}

}  // namespace
