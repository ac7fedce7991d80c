// Host monotonic clock, sleeping and yielding.
#pragma once

double platform_monotonic_seconds();
void platform_sleep_seconds(double seconds);
void platform_yield();
