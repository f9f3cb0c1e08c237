/*
 * Hands the closure to the shared scheduler's delayed queue; nothing else happens here.
 */
#include "app/services/FPCodeUtils.hpp"

#include "rendering/SHScheduler.hpp"

void FPCodeUtils::runOnMainThreadAfterDelay(double delaySeconds, std::function<void()> block)
{
    SHScheduler::shared().scheduleAfterDelay(delaySeconds, std::move(block));
}
