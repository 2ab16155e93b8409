#include "pixels/TemplateSearch.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "pixels/BmpFile.h"
#include "pixels/Capture.h"
#include "pixels/CxImage.h"
#include "pixels/Rgb.h"

int ColourTolerance = 2;

namespace {

// The largest picture the search accepts, as CxImage would load it.
constexpr int64_t kMaxPixels = int64_t{1} << 28;

// Direct-colour pixels in place: top-down rows, 0x00RRGGBB (the top byte is ignored).
struct PixelView {
    const uint32_t* data = nullptr;
    size_t stride = 0;  // in pixels
    int width = 0;
    int height = 0;
    const uint32_t* Row(int y) const { return data + static_cast<size_t>(y) * stride; }
};

struct Probe {
    int x = 0;
    int y = 0;
    uint32_t colour = 0;
};

// A direct-colour template ready for searching. Every candidate is first tried at a few probe pixels
// of very different colours, so that most candidates fail at once wherever the picture is flat;
// only candidates that pass all probes are compared in full. The order in which pixels are compared
// cannot change the result: a candidate matches when all its pixels do.
class PreparedTemplate {
public:
    explicit PreparedTemplate(const PixelView& templ) : m_width(templ.width), m_height(templ.height) {
        m_pixels.reserve(static_cast<size_t>(m_width) * m_height);
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                m_pixels.push_back(templ.Row(y)[x] & 0x00FFFFFFu);
            }
        }
        ChooseProbes();
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const uint32_t* Row(int y) const { return m_pixels.data() + static_cast<size_t>(y) * m_width; }
    const std::vector<Probe>& Probes() const { return m_probes; }
    // Every colour of the template when it has only a few, else none.
    const std::vector<uint32_t>& FewColours() const { return m_fewColours; }

private:
    static int Distance(uint32_t a, uint32_t b) {
        int d = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
        }
        return d;
    }

    void AddProbe(int index) {
        const Probe probe{index % m_width, index / m_width, m_pixels[index]};
        for (const Probe& p : m_probes) {
            if (p.x == probe.x && p.y == probe.y) {
                return;
            }
        }
        m_probes.push_back(probe);
    }

    // Colours far from the template's commonest colour and from each other first, then a few
    // places spread over the template.
    void ChooseProbes() {
        constexpr size_t kColourProbes = 4;
        std::vector<uint32_t> sorted = m_pixels;
        std::sort(sorted.begin(), sorted.end());
        constexpr size_t kFewColours = 8;
        std::vector<uint32_t> distinct = sorted;
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        if (distinct.size() <= kFewColours) {
            m_fewColours = std::move(distinct);
        }
        uint32_t common = sorted.front();
        size_t bestRun = 0;
        for (size_t i = 0; i < sorted.size();) {
            size_t j = i;
            while (j < sorted.size() && sorted[j] == sorted[i]) {
                ++j;
            }
            if (j - i > bestRun) {
                bestRun = j - i;
                common = sorted[i];
            }
            i = j;
        }
        std::vector<int> nearest(m_pixels.size());
        for (size_t i = 0; i < m_pixels.size(); ++i) {
            nearest[i] = Distance(m_pixels[i], common);
        }
        while (m_probes.size() < kColourProbes) {
            const auto far = std::max_element(nearest.begin(), nearest.end());
            if (*far == 0) {
                break;
            }
            const int index = static_cast<int>(far - nearest.begin());
            AddProbe(index);
            for (size_t i = 0; i < m_pixels.size(); ++i) {
                nearest[i] = std::min(nearest[i], Distance(m_pixels[i], m_pixels[index]));
            }
        }
        const int last = static_cast<int>(m_pixels.size()) - 1;
        AddProbe(0);
        AddProbe((m_height / 2) * m_width + m_width / 2);
        AddProbe(last);
    }

    int m_width;
    int m_height;
    std::vector<uint32_t> m_pixels;
    std::vector<Probe> m_probes;
    std::vector<uint32_t> m_fewColours;
};

bool Within(uint32_t p, uint32_t t, int tolerance) {
    const unsigned span = 2u * static_cast<unsigned>(tolerance);
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((p >> shift) & 0xFF);
        const int b = static_cast<int>((t >> shift) & 0xFF);
        if (static_cast<unsigned>(a - b + tolerance) > span) {
            return false;
        }
    }
    return true;
}

#if defined(__SSE2__)

// Per 32-bit lane: all ones when blue, green and red are each within the tolerance.
inline __m128i LanesWithin(__m128i p, __m128i t, __m128i tolerance) {
    const __m128i difference = _mm_or_si128(_mm_subs_epu8(p, t), _mm_subs_epu8(t, p));
    return _mm_cmpeq_epi32(_mm_subs_epu8(difference, tolerance), _mm_setzero_si128());
}

inline __m128i Load(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

class Matcher {
public:
    Matcher(const PixelView& picture, const PreparedTemplate& templ, int tolerance)
        : m_picture(picture),
          m_templ(templ),
          m_tolerance(tolerance),
          // The unused top byte may differ: its lane allows any difference.
          m_tolerance4(_mm_set1_epi32(static_cast<int>(0xFF000000u | static_cast<uint32_t>(tolerance) * 0x010101u))) {}

    bool Find(Point& corner) {
        m_lastX = m_picture.width - m_templ.Width();
        const int lastX = m_lastX;
        const int lastY = m_picture.height - m_templ.Height();
        const std::vector<Probe>& probes = m_templ.Probes();
        for (int cy = 0; cy <= lastY; ++cy) {
            m_cy = cy;
            if (!m_ruledOut.empty()) {
                // This ring row now stands for candidate row cy + h - 1.
                std::fill_n(RuledOutRow(cy + m_templ.Height() - 1), m_lastX + 1, uint8_t{0});
            }
            int cx = 0;
            // Neighbouring candidates sixteen, then four at a time; a block's last candidate must be
            // a real one so that every load stays inside the picture's rows.
            for (; cx + 15 <= lastX; cx += 16) {
                unsigned alive = m_ruledOut.empty() ? 0xFFFF : NotRuledOut16(cx, cy);
                for (const Probe& probe : probes) {
                    alive &= Probe16(m_picture.Row(cy + probe.y) + cx + probe.x, probe.colour);
                    if (alive == 0) {
                        break;
                    }
                }
                if (alive != 0 && FirstMatch(alive, cx, cy, corner)) {
                    return true;
                }
            }
            for (; cx + 3 <= lastX; cx += 4) {
                unsigned alive = m_ruledOut.empty() ? 0xF : NotRuledOut16(cx, cy) & 0xF;
                for (const Probe& probe : probes) {
                    alive &= Probe4(m_picture.Row(cy + probe.y) + cx + probe.x, probe.colour);
                    if (alive == 0) {
                        break;
                    }
                }
                if (alive != 0 && FirstMatch(alive, cx, cy, corner)) {
                    return true;
                }
            }
            for (; cx <= lastX; ++cx) {
                if ((m_ruledOut.empty() || RuledOutRow(cy)[cx] == 0) && PassesProbes(cx, cy) && Matches(cx, cy)) {
                    corner = {cx, cy};
                    return true;
                }
            }
        }
        return false;
    }

private:
    // Candidates ruled out ahead of time, one byte each, for the template's height of candidate rows
    // (a ring, padded so that sixteen bytes can be read from any candidate).
    uint8_t* RuledOutRow(int cy) {
        return m_ruledOut.data() + static_cast<size_t>(cy % m_templ.Height()) * (m_lastX + 1 + 16);
    }

    unsigned NotRuledOut16(int cx, int cy) {
        const __m128i flags = _mm_loadu_si128(reinterpret_cast<const __m128i*>(RuledOutRow(cy) + cx));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(flags, _mm_setzero_si128())));
    }

    // A candidate failed at picture pixel (x, y). If that pixel is near none of the template's
    // colours, no candidate whose window holds it can match: rule them all out. This keeps pictures
    // of sparse specks on a background like a flat template's from costing a full compare per
    // candidate.
    void Failed(int x, int y) {
        const std::vector<uint32_t>& colours = m_templ.FewColours();
        if (colours.empty()) {
            return;
        }
        const uint32_t pixel = m_picture.Row(y)[x];
        for (const uint32_t colour : colours) {
            if (Within(pixel, colour, m_tolerance)) {
                return;
            }
        }
        const int h = m_templ.Height();
        if (m_ruledOut.empty()) {
            m_ruledOut.assign(static_cast<size_t>(h) * (m_lastX + 1 + 16), 0);
        }
        const int from = std::max(0, x - m_templ.Width() + 1);
        const int to = std::min(m_lastX, x);
        for (int row = std::max(m_cy, y - h + 1); row <= y; ++row) {
            std::fill(RuledOutRow(row) + from, RuledOutRow(row) + to + 1, uint8_t{1});
        }
    }

    // Bit i: the candidate at p - probe offset + i passes this probe.
    unsigned Probe4(const uint32_t* p, uint32_t colour) const {
        const __m128i within = LanesWithin(Load(p), _mm_set1_epi32(static_cast<int>(colour)), m_tolerance4);
        return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(within)));
    }

    unsigned Probe16(const uint32_t* p, uint32_t colour) const {
        const __m128i t = _mm_set1_epi32(static_cast<int>(colour));
        const __m128i low =
            _mm_packs_epi32(LanesWithin(Load(p), t, m_tolerance4), LanesWithin(Load(p + 4), t, m_tolerance4));
        const __m128i high =
            _mm_packs_epi32(LanesWithin(Load(p + 8), t, m_tolerance4), LanesWithin(Load(p + 12), t, m_tolerance4));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
    }

    // The survivors of a block in raster order, each compared in full.
    bool FirstMatch(unsigned alive, int cx, int cy, Point& corner) {
        for (; alive != 0; alive &= alive - 1) {
            const int x = cx + std::countr_zero(alive);
            if (Matches(x, cy)) {
                corner = {x, cy};
                return true;
            }
        }
        return false;
    }

    bool PassesProbes(int cx, int cy) const {
        for (const Probe& probe : m_templ.Probes()) {
            if (!Within(m_picture.Row(cy + probe.y)[cx + probe.x], probe.colour, m_tolerance)) {
                return false;
            }
        }
        return true;
    }

    bool Matches(int cx, int cy) {
        const int w = m_templ.Width();
        for (int ty = 0; ty < m_templ.Height(); ++ty) {
            const uint32_t* p = m_picture.Row(cy + ty) + cx;
            const uint32_t* t = m_templ.Row(ty);
            bool rowMatches = true;
            if (w < 4) {
                for (int i = 0; i < w; ++i) {
                    rowMatches = rowMatches && Within(p[i], t[i], m_tolerance);
                }
            } else {
                __m128i all = _mm_set1_epi32(-1);
                int i = 0;
                for (; i + 4 <= w; i += 4) {
                    all = _mm_and_si128(all, LanesWithin(Load(p + i), Load(t + i), m_tolerance4));
                }
                if (i < w) {
                    // The last four pixels again, overlapping the ones already compared.
                    all = _mm_and_si128(all, LanesWithin(Load(p + w - 4), Load(t + w - 4), m_tolerance4));
                }
                rowMatches = _mm_movemask_epi8(all) == 0xFFFF;
            }
            if (!rowMatches) {
                if (!m_templ.FewColours().empty()) {
                    int i = 0;
                    while (Within(p[i], t[i], m_tolerance)) {
                        ++i;
                    }
                    Failed(cx + i, cy + ty);
                }
                return false;
            }
        }
        return true;
    }

    const PixelView& m_picture;
    const PreparedTemplate& m_templ;
    int m_tolerance;
    __m128i m_tolerance4;
    int m_lastX = 0;
    int m_cy = 0;
    std::vector<uint8_t> m_ruledOut;
};

#else

class Matcher {
public:
    Matcher(const PixelView& picture, const PreparedTemplate& templ, int tolerance)
        : m_picture(picture), m_templ(templ), m_tolerance(tolerance) {}

    bool Find(Point& corner) const {
        const int lastX = m_picture.width - m_templ.Width();
        const int lastY = m_picture.height - m_templ.Height();
        for (int cy = 0; cy <= lastY; ++cy) {
            for (int cx = 0; cx <= lastX; ++cx) {
                if (PassesProbes(cx, cy) && Matches(cx, cy)) {
                    corner = {cx, cy};
                    return true;
                }
            }
        }
        return false;
    }

private:
    bool PassesProbes(int cx, int cy) const {
        for (const Probe& probe : m_templ.Probes()) {
            if (!Within(m_picture.Row(cy + probe.y)[cx + probe.x], probe.colour, m_tolerance)) {
                return false;
            }
        }
        return true;
    }

    bool Matches(int cx, int cy) const {
        for (int ty = 0; ty < m_templ.Height(); ++ty) {
            const uint32_t* p = m_picture.Row(cy + ty) + cx;
            const uint32_t* t = m_templ.Row(ty);
            for (int i = 0; i < m_templ.Width(); ++i) {
                if (!Within(p[i], t[i], m_tolerance)) {
                    return false;
                }
            }
        }
        return true;
    }

    const PixelView& m_picture;
    const PreparedTemplate& m_templ;
    int m_tolerance;
};

#endif

PixelView ViewOf(const Bitmap& bitmap) {
    return {bitmap.Data(), static_cast<size_t>(bitmap.Width()), bitmap.Width(), bitmap.Height()};
}

bool Usable(const PixelView& view) {
    return view.width > 0 && view.height > 0 && int64_t{view.width} * view.height <= kMaxPixels;
}

bool SearchDirect(const PixelView& picture, const PreparedTemplate& templ, Point& point) {
    if (templ.Width() > picture.width || templ.Height() > picture.height || ColourTolerance < 0) {
        return false;
    }
    Point corner;
    if (!Matcher(picture, templ, std::min(ColourTolerance, 255)).Find(corner)) {
        return false;
    }
    point = {corner.x + templ.Width() / 2, corner.y + templ.Height() / 2};
    return true;
}

// Paletted pictures or templates: exact colours, read through the DIB's palette.
bool MatchesPaletted(const CxImage& picture, const CxImage& templ, int cx, int cy) {
    const int h = templ.Height();
    const int w = templ.Width();
    const int bottom = picture.Height() - 1;
    for (int ty = 0; ty < h; ++ty) {
        for (int tx = 0; tx < w; ++tx) {
            if (!templ.PixelAt(tx, h - 1 - ty).SameColour(picture.PixelAt(cx + tx, bottom - (cy + ty)))) {
                return false;
            }
        }
    }
    return true;
}

bool FindPaletted(const Bitmap* picture, const Bitmap* templ, Point& point) {
    CxImage image;
    CxImage pattern;
    if (!image.LoadFromBitmap(picture) || !pattern.LoadFromBitmap(templ)) {
        return false;
    }
    const int W = image.Width();
    const int H = image.Height();
    const int w = pattern.Width();
    const int h = pattern.Height();
    if (w > W || h > H || ColourTolerance < 0) {
        return false;
    }
    for (int cy = 0; cy <= H - h; ++cy) {
        for (int cx = 0; cx <= W - w; ++cx) {
            if (MatchesPaletted(image, pattern, cx, cy)) {
                point = {cx + w / 2, cy + h / 2};
                return true;
            }
        }
    }
    return false;
}

// Reads of the game window that lie wholly inside WindowSnapshot are searched in place instead of
// in a cropped copy; anything else goes through CaptureRect.
bool SnapshotView(WindowHandle window, int x1, int y1, int x2, int y2, PixelView& view) {
    constexpr int64_t kMaxCropPixels = int64_t{1} << 26;
    const Bitmap* snapshot = WindowSnapshot.get();
    if (!snapshot || snapshot->IsPaletted() || window == CurrentPlatform().DesktopWindow()) {
        return false;
    }
    const int64_t left = int64_t{x1} - WindowSnapshotOrigin.x;
    const int64_t top = int64_t{y1} - WindowSnapshotOrigin.y;
    const int64_t right = int64_t{x2} - WindowSnapshotOrigin.x;
    const int64_t bottom = int64_t{y2} - WindowSnapshotOrigin.y;
    if (!SnapshotHolds(left, top, right, bottom)) {
        return false;
    }
    view = {snapshot->Row(static_cast<int>(top)) + left, static_cast<size_t>(snapshot->Width()),
            static_cast<int>(right - left + 1), static_cast<int>(bottom - top + 1)};
    return int64_t{view.width} * view.height <= kMaxCropPixels;
}

Bitmap ToBitmap(const PreparedTemplate& templ) {
    Bitmap bitmap(templ.Width(), templ.Height(), 24);
    for (int y = 0; y < templ.Height(); ++y) {
        std::copy_n(templ.Row(y), templ.Width(), bitmap.Row(y));
    }
    return bitmap;
}

bool FindPrepared(WindowHandle window, const PreparedTemplate& templ, int x1, int y1, int x2, int y2, Point& point) {
    Point found;
    PixelView view;
    if (SnapshotView(window, x1, y1, x2, y2, view)) {
        if (!SearchDirect(view, templ, found)) {
            return false;
        }
    } else {
        const BitmapPtr capture = CaptureRect(window, x1, y1, x2, y2);
        if (!capture) {
            return false;
        }
        if (capture->IsPaletted()) {
            const Bitmap pattern = ToBitmap(templ);
            if (!FindPaletted(capture.get(), &pattern, found)) {
                return false;
            }
        } else if (!Usable(ViewOf(*capture)) || !SearchDirect(ViewOf(*capture), templ, found)) {
            return false;
        }
    }
    point = {found.x + x1, found.y + y1};
    return true;
}

bool FindCaptured(WindowHandle window, const Bitmap* templ, int x1, int y1, int x2, int y2, Point& point) {
    const BitmapPtr capture = CaptureRect(window, x1, y1, x2, y2);
    Point found;
    if (!FindTemplate(capture.get(), templ, found)) {
        return false;
    }
    point = {found.x + x1, found.y + y1};
    return true;
}

// Resource templates never change, so each direct-colour one is decoded and prepared once. The cache
// holds no Bitmap objects: those are counted as the live pictures of the program.
const PreparedTemplate* CachedResourceTemplate(int id) {
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<PreparedTemplate>> cache;
    const std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(id);
    if (it == cache.end()) {
        std::unique_ptr<PreparedTemplate> prepared;
        const BitmapPtr bitmap = LoadResourceBitmap(id);
        if (bitmap && !bitmap->IsPaletted() && Usable(ViewOf(*bitmap))) {
            prepared = std::make_unique<PreparedTemplate>(ViewOf(*bitmap));
        }
        it = cache.emplace(id, std::move(prepared)).first;
    }
    return it->second.get();
}

}  // namespace

bool FindTemplate(const Bitmap* picture, const Bitmap* templ, Point& point) {
    if (!picture || !templ) {
        return false;
    }
    if (picture->IsPaletted() || templ->IsPaletted()) {
        return FindPaletted(picture, templ, point);
    }
    const PixelView image = ViewOf(*picture);
    const PixelView pattern = ViewOf(*templ);
    if (!Usable(image) || !Usable(pattern)) {
        return false;
    }
    return SearchDirect(image, PreparedTemplate(pattern), point);
}

bool FindTemplateInRect(WindowHandle window, const Bitmap* templ, int x1, int y1, int x2, int y2, Point& point) {
    if (!templ || templ->IsPaletted() || !Usable(ViewOf(*templ))) {
        return FindCaptured(window, templ, x1, y1, x2, y2, point);
    }
    return FindPrepared(window, PreparedTemplate(ViewOf(*templ)), x1, y1, x2, y2, point);
}

bool FindResourceTemplate(WindowHandle window, int resourceId, int x1, int y1, int x2, int y2, Point& point) {
    if (const PreparedTemplate* templ = CachedResourceTemplate(resourceId)) {
        return FindPrepared(window, *templ, x1, y1, x2, y2, point);
    }
    // Paletted or missing pictures are not kept.
    const BitmapPtr templ = LoadResourceBitmap(resourceId);
    if (!templ) {
        return false;
    }
    return FindCaptured(window, templ.get(), x1, y1, x2, y2, point);
}
