// The CPU usage sampler: one set of state per process, started before the application object
// exists and shut down after the event loop. Every operation runs on the user-interface thread.
#pragma once

#include <cstdint>

// Module start-up; raises "Can't get the Windows version".
void InitCpuSampler();
// Takes one sample; raises when the performance data or the 9x statistic cannot be read.
void SampleCpuUsage();
// The busy share of processor Index between the two latest samples, 1.0 meaning fully busy; takes
// the first sample itself when none was taken. Raises "CPU index out of bounds".
double CpuUsageFraction(std::int32_t Index);
// Stops the 9x statistic; nothing on the NT family.
void StopCpuStatistic();
// Module shut-down.
void DoneCpuSampler();
