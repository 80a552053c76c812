/*
 * Reads the calling thread's processor and narrows its affinity mask on Linux; elsewhere reports
 * -1 and changes nothing.
 */
#include "core/processors.h"

#ifdef __linux__
#include <sched.h>
#endif

namespace pinora {

int CurrentProcessor()
{
#ifdef __linux__
    return sched_getcpu();
#else
    return -1;
#endif
}

void LeaveProcessor(int processor)
{
#ifdef __linux__
    cpu_set_t set;
    // With one processor left in the mask, clearing it would leave none.
    if (processor < 0 || processor >= CPU_SETSIZE || sched_getaffinity(0, sizeof set, &set) != 0
        || !CPU_ISSET(processor, &set) || CPU_COUNT(&set) < 2)
        return;
    CPU_CLR(processor, &set);
    sched_setaffinity(0, sizeof set, &set);
#else
    (void)processor;
#endif
}

} // namespace pinora
