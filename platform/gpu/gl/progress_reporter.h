#ifndef GPU_GL_PROGRESS_REPORTER_H_
#define GPU_GL_PROGRESS_REPORTER_H_

namespace gl {

// Told by long GPU work that it is still moving, so that a hang detector
// does not take it for a hang.
class ProgressReporter {
 public:
  virtual void ReportProgress() = 0;

 protected:
  virtual ~ProgressReporter() = default;
};

// Reports progress when made and again when it goes; nothing without a
// reporter.
class ScopedProgressReporter {
 public:
  explicit ScopedProgressReporter(ProgressReporter* reporter) : reporter_(reporter) {
    if (reporter_)
      reporter_->ReportProgress();
  }
  ScopedProgressReporter(const ScopedProgressReporter&) = delete;
  ScopedProgressReporter& operator=(const ScopedProgressReporter&) = delete;
  ~ScopedProgressReporter() {
    if (reporter_)
      reporter_->ReportProgress();
  }

 private:
  ProgressReporter* const reporter_;
};

}  // namespace gl

#endif  // GPU_GL_PROGRESS_REPORTER_H_
