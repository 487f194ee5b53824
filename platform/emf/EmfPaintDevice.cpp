// The metafile page: its metrics are the printer page it stands for, so QPainter lays out
// fonts and sizes exactly as on the printer.
#include "EmfPaintDevice.h"

#include "EmfPaintEngine.h"
#include "EmfRecords.h"

#include "platform/bytes/AtomicFile.h"

#include <cmath>
#include <filesystem>

namespace tevra::emf {

namespace {

// Copies the QString's UTF-16 code units one for one, so a character outside the basic plane stays
// as its two surrogate units.
std::u16string utf16Of(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

} // namespace

// Sizes below one pixel become 1 and a resolution of zero or less becomes 96 dpi. The writer gets
// the same corrected values, so the header matches what metric() reports. The writer is declared
// before the engine, so it already exists when the engine stores its reference to it.
EmfPaintDevice::EmfPaintDevice(int widthPixels, int heightPixels, double dpiX, double dpiY)
    : width_(std::max(1, widthPixels)),
      height_(std::max(1, heightPixels)),
      dpiX_(dpiX > 0 ? dpiX : 96.0),
      dpiY_(dpiY > 0 ? dpiY : 96.0),
      records_(std::make_unique<RecordWriter>(width_, height_, dpiX_, dpiY_)),
      engine_(std::make_unique<EmfPaintEngine>(*records_))
{}

EmfPaintDevice::~EmfPaintDevice() = default;

QPaintEngine* EmfPaintDevice::paintEngine() const
{
    return engine_.get();
}

std::string EmfPaintDevice::fileBytes() const
{
    return records_->fileBytes();
}

bool EmfPaintDevice::save(const QString& path, std::string& error) const
{
    // The path goes through UTF-16 so names outside ASCII survive, and the bytes are rebuilt from
    // the records on each call.
    return tevra::writeFileAtomically(std::filesystem::path(path.toStdU16String()), fileBytes(), error);
}

void EmfPaintDevice::setDescription(const QString& application, const QString& title)
{
    records_->setDescription(utf16Of(application), utf16Of(title));
}

int EmfPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return width_;
    case PdmHeight:
        return height_;
    case PdmWidthMM:
        // Millimetres from pixels and resolution, rounded: 2480 pixels at 300 dpi give 2480 × 25.4
        // / 300 = 209.97, so 210.
        return static_cast<int>(std::lround(width_ * 25.4 / dpiX_));
    case PdmHeightMM:
        return static_cast<int>(std::lround(height_ * 25.4 / dpiY_));
    case PdmNumColors:
        return 0x7FFFFFFF;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmPhysicalDpiX:
        return static_cast<int>(std::lround(dpiX_));
    case PdmDpiY:
    case PdmPhysicalDpiY:
        return static_cast<int>(std::lround(dpiY_));
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

} // namespace tevra::emf
