/*
 * Runs a callable on a pthread with a chosen stack size and joins it at most once. The callable
 * reaches the thread as a heap object that the thread frees. running_ alone tells whether handle_
 * names a thread still to be joined, so a move takes the flag along and clears it in the source.
 */
#include "platform/worker_thread.h"

#include <limits.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <system_error>
#include <utility>

namespace platform {

namespace {

void* RunWork(void* argument) noexcept {
  const std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(argument));
  (*work)();  // noexcept: an exception that escapes ends the program
  return nullptr;
}

}  // namespace

WorkerThread::WorkerThread(std::size_t stack_bytes, std::function<void()> work) {
  auto owned = std::make_unique<std::function<void()>>(std::move(work));
  pthread_attr_t attributes;
  int error = ::pthread_attr_init(&attributes);
  if (error != 0) throw std::system_error(error, std::generic_category(), "pthread_attr_init");
  // pthread_attr_setstacksize refuses a size below PTHREAD_STACK_MIN, so a request of 0 is raised
  // to that minimum.
  error = ::pthread_attr_setstacksize(&attributes, std::max<std::size_t>(stack_bytes, PTHREAD_STACK_MIN));
  if (error == 0) error = ::pthread_create(&handle_, &attributes, &RunWork, owned.get());
  ::pthread_attr_destroy(&attributes);
  if (error != 0) throw std::system_error(error, std::generic_category(), "pthread_create");
  owned.release();  // the thread owns it now
  running_ = true;
}

WorkerThread::WorkerThread(WorkerThread&& other) noexcept
    : handle_(other.handle_), running_(std::exchange(other.running_, false)) {}

WorkerThread& WorkerThread::operator=(WorkerThread&& other) noexcept {
  if (this != &other) {
    // The thread held so far is joined first, since overwriting its handle would leave nothing to
    // join it by.
    join();
    handle_ = other.handle_;
    running_ = std::exchange(other.running_, false);
  }
  return *this;
}

WorkerThread::~WorkerThread() { join(); }

void WorkerThread::join() {
  if (!running_) return;
  ::pthread_join(handle_, nullptr);
  running_ = false;
}

}  // namespace platform
