/*
 * Turns an ad outcome into its constant's name without the STATE_ prefix; a number outside the
 * enum, which a cast can produce, gives "UNKNOWN" rather than null.
 */
#include "ads/ADResult.h"

namespace ww {

const char* ADResultName(ADResult result) {
    switch (result) {
        case ADResult::STATE_READY:
            return "READY";
        case ADResult::STATE_SUCCEEDED:
            return "SUCCEEDED";
        case ADResult::STATE_FAILED:
            return "FAILED";
        case ADResult::STATE_CLOSED:
            return "CLOSED";
        case ADResult::STATE_ERROR:
            return "ERROR";
        case ADResult::STATE_START:
            return "START";
    }
    return "UNKNOWN";
}

}  // namespace ww
