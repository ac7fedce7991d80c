// Our decoder against zlib on the same 4 MiB corpus, deflated by zlib at level 6.
#include <benchmark/benchmark.h>
#include <zlib.h>
#include "corpus.h"
#include "mods/rmod_inflate.h"

namespace {

// Times two decoders on one shared raw DEFLATE stream. The corpus is built and compressed once,
// then each benchmark decodes the whole stream per iteration and reports its speed in plain bytes.
// The window setting of -15 must match on both sides, since it selects a stream without a zlib
// header or checksum.
struct Corpus {
    std::vector<uint8_t> plain, stream;
    Corpus() : plain(inflate_corpus(4 << 20)) {
        z_stream z{};
        deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can
        // complete; the buffer is then cut to the bytes produced.
        stream.resize(deflateBound(&z, plain.size()));
        z.next_in = plain.data();
        z.avail_in = uInt(plain.size());
        z.next_out = stream.data();
        z.avail_out = uInt(stream.size());
        deflate(&z, Z_FINISH);
        stream.resize(z.total_out);
        deflateEnd(&z);
    }
};

const Corpus& corpus() {
    // Built on the first call, which both benchmarks make before their timed loop.
    static const Corpus c;
    return c;
}

void BM_InflateOwn(benchmark::State& state) {
    const Corpus& c = corpus();
    std::vector<uint8_t> out;
    for (auto _ : state) {
        if (!recomp::mods::inflate_deflate(c.stream.data(), c.stream.size(), c.plain.size(), out))
            state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.plain.size()));
}

void BM_InflateZlib(benchmark::State& state) {
    const Corpus& c = corpus();
    std::vector<uint8_t> out(c.plain.size());
    for (auto _ : state) {
        // Set up again for each iteration, so zlib's init and cleanup count towards its time.
        z_stream z{};
        inflateInit2(&z, -15);
        z.next_in = const_cast<uint8_t*>(c.stream.data());
        z.avail_in = uInt(c.stream.size());
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        if (inflate(&z, Z_FINISH) != Z_STREAM_END) state.SkipWithError("zlib failed");
        inflateEnd(&z);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.plain.size()));
}

BENCHMARK(BM_InflateOwn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateZlib)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
