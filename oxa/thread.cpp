/*
 * Runs a ThreadRunnableBase on a POSIX thread, using a control block that the owner and the thread
 * share. Start builds the block and creates the thread, ThreadStartRoutine runs the body and
 * announces its end, and JoinAndFree waits and lets go. Each side swaps shared to 0 when it is
 * finished with the block; the one that reads back 0 came second and frees it.
 */
#include "oxa/thread.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace oxa {
namespace detail {

namespace {

std::atomic<ThreadCreateFn> g_createThread{&pthread_create};

void FreeBlock(ThreadControlBlock* block) noexcept {
    ThreadControlBlock::DestroySync(block);
    std::free(block);
}

}  // namespace

// Null puts pthread_create back, so Start has a function to call.
void SetThreadCreateFnForTesting(ThreadCreateFn fn) noexcept {
    g_createThread.store(fn ? fn : &pthread_create);
}

int ThreadControlBlock::DestroySync(ThreadControlBlock* block) noexcept {
    if (block->conditionPtr) {
        pthread_cond_destroy(block->conditionPtr);
        block->conditionPtr = nullptr;
    }
    return pthread_mutex_destroy(&block->mutex);
}

ThreadControlBlock* ThreadControlBlock::Start(ThreadRunnableBase* runnable) {
    auto* block = static_cast<ThreadControlBlock*>(std::calloc(1, sizeof(ThreadControlBlock)));
    if (!block) {
        delete runnable;
        return nullptr;
    }
    // FreeBlock would destroy a mutex that was never initialised, hence the plain free here.
    if (pthread_mutex_init(&block->mutex, nullptr) != 0) {
        std::free(block);
        delete runnable;
        return nullptr;
    }
    block->conditionPtr = nullptr;
    block->wakeOne = false;
    block->done = false;
    block->runnable = runnable;
    // Must be set before the thread is created, since the thread may finish before Start returns.
    block->shared = 1;
    block->thread = pthread_t();
    block->joinable = true;

    pthread_condattr_t attr;
    bool condOk = false;
    if (pthread_condattr_init(&attr) == 0) {
        if (pthread_condattr_setclock(&attr, CLOCK_MONOTONIC) == 0 &&
            pthread_cond_init(&block->condition, &attr) == 0) {
            condOk = true;
        }
        pthread_condattr_destroy(&attr);
    }
    if (!condOk) {
        FreeBlock(block);
        delete runnable;
        return nullptr;
    }
    // Set only now, so that FreeBlock on the path above leaves the condition alone.
    block->conditionPtr = &block->condition;

    if (g_createThread.load()(&block->thread, nullptr, &ThreadStartRoutine, block) != 0) {
        // The thread never ran, so the runnable is still ours to delete.
        delete runnable;
        FreeBlock(block);
        return nullptr;
    }
    return block;
}

void* ThreadStartRoutine(void* arg) {
    auto* block = static_cast<ThreadControlBlock*>(arg);
    const int result = block->runnable->Run();
    // Deleted before done is set, so a waiter that sees done knows the runnable is gone.
    delete block->runnable;
    block->runnable = nullptr;

    pthread_mutex_lock(&block->mutex);
    block->done = true;
    if (block->wakeOne)
        pthread_cond_signal(&block->condition);
    else
        pthread_cond_broadcast(&block->condition);
    pthread_mutex_unlock(&block->mutex);

    // After reading 1 the thread must not touch the block again, as the owner may free it at once.
    if (__atomic_exchange_n(&block->shared, 0, __ATOMIC_SEQ_CST) == 0) {
        // The owner has already let go of the block.
        FreeBlock(block);
    }
    return reinterpret_cast<void*>(static_cast<intptr_t>(result));
}

void ThreadControlBlock::JoinAndFree(ThreadControlBlock*& blockRef) noexcept {
    ThreadControlBlock* block = blockRef;
    if (!block)
        return;
    blockRef = nullptr;
    if (block->joinable) {
        // Once the join succeeds the thread has already swapped shared to 0, so the exchange below
        // reads 0 and the block is freed here.
        pthread_join(block->thread, nullptr);
        block->joinable = false;
    }
    if (__atomic_exchange_n(&block->shared, 0, __ATOMIC_SEQ_CST) != 0) {
        // The thread still holds the block and frees it when it ends.
        return;
    }
    FreeBlock(block);
}

}  // namespace detail
}  // namespace oxa
