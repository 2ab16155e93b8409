#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "BenchPictures.h"
#include "platform/Bitmap.h"
#include "pixels/TemplateSearch.h"

// FindTemplate against what one would reach for instead, OpenCV's matchTemplate, on the same pixels
// in the same run. OpenCV gets them as 3-channel rows converted beforehand, its fastest form, and
// runs on one thread, as FindTemplate does; it then only produces the score map, without even
// looking for a minimum in it.
namespace {

// 0 noise, 1 flat failing at the last pixel, 2 the dot lattice (see BenchPictures.h).
enum Picture { kNoise, kFlat, kDotLattice };

struct Pictures {
    Bitmap picture;
    Bitmap templ;
};

Pictures Make(Picture which) {
    if (which == kNoise) {
        return {bench::Noise(bench::kQuarterWidth, bench::kQuarterHeight, 1),
                bench::Noise(bench::kTemplateSize, bench::kTemplateSize, 2)};
    }
    if (which == kFlat) {
        return {bench::Flat(bench::kQuarterWidth, bench::kQuarterHeight),
                bench::FlatFailingLast(bench::kTemplateSize, bench::kTemplateSize)};
    }
    return {bench::DotLattice(bench::kQuarterWidth, bench::kQuarterHeight, bench::kTemplateSize),
            bench::Flat(bench::kTemplateSize, bench::kTemplateSize)};
}

cv::Mat ToMat(const Bitmap& bitmap) {
    const cv::Mat rgba(bitmap.Height(), bitmap.Width(), CV_8UC4, const_cast<uint32_t*>(bitmap.Data()));
    cv::Mat bgr;
    cv::cvtColor(rgba, bgr, cv::COLOR_BGRA2BGR);
    return bgr;
}

void BM_FindTemplate(benchmark::State& state) {
    const Pictures p = Make(static_cast<Picture>(state.range(0)));
    for (auto _ : state) {
        Point found;
        benchmark::DoNotOptimize(FindTemplate(&p.picture, &p.templ, found));
    }
}

void BM_OpenCvMatchTemplateSqDiff(benchmark::State& state) {
    const Pictures p = Make(static_cast<Picture>(state.range(0)));
    const cv::Mat picture = ToMat(p.picture);
    const cv::Mat templ = ToMat(p.templ);
    cv::Mat scores;
    cv::setNumThreads(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        cv::matchTemplate(picture, templ, scores, cv::TM_SQDIFF);
        benchmark::DoNotOptimize(scores.data);
    }
    cv::setNumThreads(-1);
}

}  // namespace

BENCHMARK(BM_FindTemplate)
    ->ArgName("picture")
    ->Arg(kNoise)
    ->Arg(kFlat)
    ->Arg(kDotLattice)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCvMatchTemplateSqDiff)
    ->ArgNames({"picture", "threads"})
    ->Args({kNoise, 1})
    ->Args({kFlat, 1})
    ->Args({kDotLattice, 1})
    ->Unit(benchmark::kMillisecond);
// OpenCV's own thread pool, counted in process CPU time.
BENCHMARK(BM_OpenCvMatchTemplateSqDiff)
    ->ArgNames({"picture", "threads"})
    ->Args({kNoise, 2})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
