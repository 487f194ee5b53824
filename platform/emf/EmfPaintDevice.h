// A page that QPainter paints into as an enhanced metafile: a paint device of a fixed size and
// resolution (the printer page it stands for) whose paint engine records EMF records. After
// painting, fileBytes() gives the whole .EMF file and save() writes it.
#pragma once

#include <QPaintDevice>
#include <QString>

#include <memory>
#include <string>

namespace tevra::emf {

class EmfPaintEngine;
class RecordWriter;

class EmfPaintDevice : public QPaintDevice {
public:
    // A page of widthPixels x heightPixels device pixels at dpiX x dpiY dots per inch.
    EmfPaintDevice(int widthPixels, int heightPixels, double dpiX, double dpiY);
    ~EmfPaintDevice() override;
    EmfPaintDevice(const EmfPaintDevice&) = delete;
    EmfPaintDevice& operator=(const EmfPaintDevice&) = delete;

    QPaintEngine* paintEngine() const override;

    // The file written by the last painting (an empty page before any).
    std::string fileBytes() const;
    // Writes the file whole or not at all; false with a reason in `error` when it cannot.
    bool save(const QString& path, std::string& error) const;

    // Application and title texts of the header's description.
    void setDescription(const QString& application, const QString& title);

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int width_;
    int height_;
    double dpiX_;
    double dpiY_;
    std::unique_ptr<RecordWriter> records_;
    std::unique_ptr<EmfPaintEngine> engine_;
};

} // namespace tevra::emf
