#pragma once

#include <functional>
#include <string>

// What the learner's commands need of the window's runs: step mode, the words the run reaches,
// and the texts it reads.
class RunControl {
  public:
    // Told the word of every world operation and condition while set; immediate is true when
    // the run waits after it (a delay or step mode), so the word can be seen there.
    using Follower = std::function<void(const char* word, bool immediate)>;

    // A run has begun and its worker has not yet ended.
    virtual bool Active() const = 0;
    // Step mode: every world operation waits until StepOnce lets it go.
    virtual bool StepMode() const = 0;
    virtual void SetStepMode(bool on) = 0;
    virtual void StepOnce() = 0;
    // A world operation waits for StepOnce.
    virtual bool StepWaiting() const = 0;
    // The word of the operation that waits for StepOnce; nullptr when none waits.
    virtual const char* WaitingWord() const = 0;
    virtual void SetFollower(Follower follower) = 0;
    virtual const std::string& ProgramText() const = 0;
    virtual const std::string& CommandText() const = 0;

  protected:
    ~RunControl() = default;
};
