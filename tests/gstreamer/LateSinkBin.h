#pragma once

// Registers "lumolatesinkbin" for this test process: a live grey test source in a bin that, once it
// has streamed a few frames, adds a fakesink of its own and starts it, as a bin that makes a sink
// while running (decodebin's kind) could. Safe to call more than once.
void registerLateSinkBin();
