#pragma once

#include <chrono>

// The processor time the calling thread has used so far: what a case's time limit measures, so
// that other threads and programs on a busy machine take none of it.
std::chrono::nanoseconds ThreadCpuTime();

// A clock of the calling thread's processor time; tests hand in one of their own.
using ThreadClock = std::chrono::nanoseconds (*)();
