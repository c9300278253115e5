// A browser worker has no threads: every listing goes through the one ordinary pass.
#include "assembler.h"

pieces_outcome run_pass_in_pieces(assembly&, const listing_origin&) {
    return {0, one_pass_reason::few_processors};
}
