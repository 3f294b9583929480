#pragma once

#include <pthread.h>
#include <cstdint>

#include "oxa/noncopyable.h"

namespace oxa {

// The body of a background thread. The thread owns it and deletes it once Run has returned.
class ThreadRunnableBase {
public:
    virtual int Run() = 0;
    virtual ~ThreadRunnableBase() = default;
};

namespace detail {

// Runs a member function of an object the runnable does not own.
template <class T, class R = int, class F = R (T::*)()>
class ThreadRunnableMemFn : public ThreadRunnableBase, public NonCopyable {
public:
    ThreadRunnableMemFn(F memFn, T& object) : m_memFn(memFn), m_object(object) {}

    int Run() override { return static_cast<int>((m_object.*m_memFn)()); }

private:
    F m_memFn;
    T& m_object;
};

template <class T>
ThreadRunnableMemFn<T>* MakeThreadRunnable(int (T::*memFn)(), T& object) {
    return new ThreadRunnableMemFn<T>(memFn, object);
}

// State shared by the owner of a background thread and the thread itself. Whichever of the two lets
// go of it last frees it, so neither has to outlive the other.
struct ThreadControlBlock {
    pthread_mutex_t mutex;          // guards done
    pthread_cond_t condition;       // bound to the monotonic clock; signalled when the body has returned
    pthread_cond_t* conditionPtr;   // set once the condition is initialised
    bool wakeOne;                   // completion wakes one waiter instead of all
    bool done;                      // the body has returned
    ThreadRunnableBase* runnable;   // owned by the thread
    int32_t shared;                 // 1 while both parties hold the block; changed atomically only
    pthread_t thread;
    bool joinable;

    // Sets up a block and starts the thread running `runnable`, which is owned from here on.
    // On any failure nothing runs, the runnable is deleted and null is returned.
    static ThreadControlBlock* Start(ThreadRunnableBase* runnable);

    // Waits for the thread and lets go of the block; the owner's pointer is cleared. Never throws.
    static void JoinAndFree(ThreadControlBlock*& block) noexcept;

    // Destroys the condition (when initialised) and the mutex; returns the mutex destruction's result.
    static int DestroySync(ThreadControlBlock* block) noexcept;
};

// The start routine handed to the POSIX thread: runs the body and gives its result as the exit value.
void* ThreadStartRoutine(void* block);

// The thread creation call; tests replace it to make thread creation fail.
using ThreadCreateFn = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
void SetThreadCreateFnForTesting(ThreadCreateFn fn) noexcept;

}  // namespace detail
}  // namespace oxa
