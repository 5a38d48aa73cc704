// Renders the hand-drawn icon into the hicolor sizes at build time, so that building the package
// needs nothing beyond Qt.
//
//   kz3_rendericons SOURCE OUTDIR SIZE...   writes OUTDIR/<SIZE>x<SIZE>/apps/<name of SOURCE>.png
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <cstdio>

namespace {

// Pixel art stays crisp only at whole multiples, so those are scaled by nearest neighbour. A size
// half-way between two of them (48 for 32) is scaled to twice its size by nearest neighbour and
// then halved by averaging: every source pixel covers the same area and only the edges between
// pixels soften, where 1.5x nearest neighbour would make every other pixel twice as wide.
QImage Scaled(const QImage& source, int size) {
    if (size % source.width() == 0) {
        return source.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    return source.scaled(2 * size, 2 * size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Below the drawn size the picture would lose its one-pixel outline.
bool ParseSize(const char* text, int width, int& size) {
    bool ok = false;
    size = QString::fromLocal8Bit(text).toInt(&ok);
    return ok && size >= width && size <= 1024 && (2 * size) % width == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s SOURCE OUTDIR SIZE...\n", argv[0]);
        return 2;
    }
    const QString sourcePath = QString::fromLocal8Bit(argv[1]);
    QImage source(sourcePath);
    if (source.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    if (source.width() != source.height()) {
        std::fprintf(stderr, "%s: %s is not square\n", argv[0], argv[1]);
        return 1;
    }
    // Averaging must happen on premultiplied pixels, or transparent neighbours bleed their colour.
    source = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);

    const QString name = QFileInfo(sourcePath).completeBaseName() + QStringLiteral(".png");
    for (int i = 3; i < argc; ++i) {
        int size = 0;
        if (!ParseSize(argv[i], source.width(), size)) {
            std::fprintf(stderr, "%s: bad size %s (a multiple of %d, from %d to 1024)\n", argv[0],
                         argv[i], source.width() / 2, source.width());
            return 2;
        }
        const QString dir =
            QString::fromLocal8Bit(argv[2]) + QStringLiteral("/%1x%1/apps").arg(size);
        if (!QDir().mkpath(dir)) {
            std::fprintf(stderr, "%s: cannot create %s\n", argv[0], qPrintable(dir));
            return 1;
        }
        const QString path = dir + QLatin1Char('/') + name;
        if (!Scaled(source, size).convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(path));
            return 1;
        }
    }
    return 0;
}
