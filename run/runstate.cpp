/*
 * Keeps one run state and one edit position per process, changeable through the returned
 * references.
 */
#include "run/runstate.h"

RunState& runState() {
    static RunState state;
    return state;
}

int& EditPosition() {
    static int position = 0;
    return position;
}
