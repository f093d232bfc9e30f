// SPDX-License-Identifier: GPL-3.0-or-later
// Picture files for the start-up tests: sprite sheets that show which picture was painted, and
// files that must be refused as pictures.
#pragma once

#include "widgets/PictureFile.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// A picture whose every pixel differs from its neighbours, so that a copy at the wrong place or
// from the wrong picture shows.
QImage patternPicture(QSize size);

// The picture encoded in the given format ("png", "bmp", "jpg", "ico").
QByteArray encodePicture(const QImage &picture, const char *format);

// Writes data to path, creating or replacing the file; fails the test if it cannot.
void writeBytes(const QString &path, const QByteArray &data);

struct BadPicture
{
    const char *name;
    QString path;
    PictureFile::Problem problem;
};

// Writes one file of each kind a picture load must refuse into folder (the folder case is a
// folder inside it), and returns them with the reason each is refused for.
QList<BadPicture> writeBadPictures(const QString &folder);
