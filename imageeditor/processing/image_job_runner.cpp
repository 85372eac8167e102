/*
 * Runs each prepared job on its own thread and brings progress and results back as calls queued on
 * the UI thread. The job list in State decides what still counts: a queued call does nothing once
 * its job has left the list or the runner is gone. A finished job is joined and removed before its
 * result reaches the document. Closing a document or destroying the runner cancels and joins
 * first, so results still queued are dropped.
 */
#include "imageeditor/processing/image_job_runner.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <list>
#include <thread>

#include "platform/settings_store.h"

namespace imageeditor {

// A stored 7 becomes 2 and a stored -9 becomes -2.
int ImageProcessingPriority(const platform::Profile& settings) {
  return std::clamp(settings.GetInt("General", "ImageProcessingPriority", 0), -2, 2);
}

// The worker holds a raw pointer to its Job for the cancel token, so a Job has to outlive its
// thread. Each place that removes one from the list joins it first.
struct Job {
  CQRXDoc* doc = nullptr;
  CancelToken token;
  std::thread thread;
};

struct ImageJobRunner::State {
  UiCallSink* sink = nullptr;
  // Touched on the UI thread only.
  std::list<std::shared_ptr<Job>> jobs;

  void Forget(const std::shared_ptr<Job>& job) {
    if (job->thread.joinable()) job->thread.join();
    jobs.remove(job);
  }
};

ImageJobRunner::ImageJobRunner(UiCallSink& sink) : state_(std::make_shared<State>()) {
  state_->sink = &sink;
}

// All tokens are cancelled before the first join, so the workers wind down side by side instead of
// one after another. The documents of listed jobs must still exist here, because their busy flags
// are cleared.
ImageJobRunner::~ImageJobRunner() {
  for (const auto& job : state_->jobs) job->token.Cancel();
  for (const auto& job : state_->jobs)
    if (job->thread.joinable()) job->thread.join();
  for (const auto& job : state_->jobs) job->doc->job_running = false;
  state_->jobs.clear();
}

void ImageJobRunner::RunImageCommand(const ImageJobKind& kind, std::uint32_t command,
                                     CQRXDoc& doc, ImageJobView* view) {
  std::unique_ptr<ImageJobRecord> record = PrepareImageJob(kind, command, doc, view);
  if (record) Start(kind, std::move(record), ImageProcessingPriority(*doc.app().settings));
}

void ImageJobRunner::Start(const ImageJobKind& kind, std::unique_ptr<ImageJobRecord> record,
                           int priority) {
  auto job = std::make_shared<Job>();
  job->doc = record->document;
  state_->jobs.push_back(job);
  // Weak pointers keep queued calls from holding the runner's state or a job alive.
  std::weak_ptr<State> weak_state = state_;
  std::weak_ptr<Job> weak_job = job;
  UiCallSink* sink = state_->sink;
  ImageJobView* view = record->view;
  CQRXDoc* doc = record->document;

  // Runs on the UI thread: only while the job is still known there (a
  // cancelled-and-joined job drops its late calls).
  auto on_ui = [weak_state, weak_job](std::function<void(State&, const std::shared_ptr<Job>&)> call) {
    return [weak_state, weak_job, call = std::move(call)] {
      auto state = weak_state.lock();
      auto job = weak_job.lock();
      if (!state || !job) return;
      if (std::find(state->jobs.begin(), state->jobs.end(), job) == state->jobs.end()) return;
      call(*state, job);
    };
  };

  // The kind is copied into the thread because the caller's reference may end before the worker
  // does.
  job->thread = std::thread([kind, record = std::move(record), job_ptr = job.get(), sink, view,
                             doc, priority, on_ui]() mutable {
    // On Linux a thread id limits this to the calling thread. Priority -1 gives nice value 5 and
    // -2 gives 10.
    if (priority < 0) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -5 * priority);
    // Starting at -1 lets a first report of 0 percent through.
    int last_percent = -1;
    JobProgress progress(
        job_ptr->token,
        [&](int percent) {
          if (percent == last_percent) return;
          last_percent = percent;
          sink->Post(on_ui([view, doc, percent](State&, const std::shared_ptr<Job>&) {
            // The view stores the percentage itself: it shows only a change
            // of it, so storing it here first would keep the bar still.
            if (view)
              view->ShowProgress(percent);
            else
              doc->job_percentage = percent;
          }));
        },
        [&](const std::string& text) {
          sink->Post(on_ui([view, doc, text](State&, const std::shared_ptr<Job>&) {
            doc->job_status_text = text;
            if (view) view->ShowProgressText(text);
          }));
        });
    RunImageJobWork(kind, *record, progress);
    // std::function needs a copyable callable, so the record travels in a shared_ptr and is moved
    // into a fresh unique_ptr on arrival.
    std::shared_ptr<ImageJobRecord> done(record.release());
    sink->Post(on_ui([done](State& state, const std::shared_ptr<Job>& job) {
      state.Forget(job);
      ApplyImageJobResult(std::unique_ptr<ImageJobRecord>(
          new ImageJobRecord(std::move(*done))));
    }));
  });
}

// Just signals the token. The job stays listed, and its final call still arrives to clear the busy
// flag.
void ImageJobRunner::Cancel(const CQRXDoc& doc) {
  for (const auto& job : state_->jobs)
    if (job->doc == &doc) job->token.Cancel();
}

void ImageJobRunner::CancelAndJoin(CQRXDoc& doc) {
  Cancel(doc);
  for (auto it = state_->jobs.begin(); it != state_->jobs.end();) {
    if ((*it)->doc != &doc) {
      ++it;
      continue;
    }
    if ((*it)->thread.joinable()) (*it)->thread.join();
    // Once erased, the job's queued final call finds nothing to apply, so the busy flag has to be
    // cleared below instead.
    it = state_->jobs.erase(it);
  }
  doc.job_running = false;
  doc.ForgetJobProgress();
}

// Stays true after the worker has finished until its final call has run on the UI thread.
bool ImageJobRunner::Running(const CQRXDoc& doc) const {
  return std::any_of(state_->jobs.begin(), state_->jobs.end(),
                     [&](const auto& job) { return job->doc == &doc; });
}

}  // namespace imageeditor
