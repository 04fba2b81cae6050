#include "mainwindow/core/lambda_band.h"

#include "params/device_image.h"

std::array<uint8_t, 4> LambdaBarPoints(const DeviceImage &image)
{
    return {image.Byte(AdrbLambda1Bar), image.Byte(AdrbLambda1Bar + 1),
            image.Byte(AdrbLambda1Bar + 2), image.Byte(AdrbLambda1Bar + 3)};
}

LambdaBands LambdaBandLayout(const std::array<uint8_t, 4> &points, int gaugeLeft, int gaugeWidth,
                             bool progHnedChecked)
{
    const int b0 = points[0];
    const int b1 = points[1];
    const int b2 = points[2];
    const int b3 = points[3];
    int d = b3 - b0;
    if (d == 0)
        d = 1;

    LambdaBands bands;
    bands.ProgHnedColour = progHnedChecked ? tc::clRed : tc::clBtnFace;
    bands.LabelSnimacCmpsVisible = true;
    // The points are bytes, so for any gauge a window can hold the products
    // fit 32 bits; they are formed in 64 bits so that an absurd width cannot
    // overflow. Division truncates toward zero.
    bands.Blue.Left = gaugeLeft;
    bands.Blue.Width = int(int64_t(b1 - b0) * gaugeWidth / d);
    bands.Green.Left = bands.Blue.Left + bands.Blue.Width;
    bands.Green.Width = int(int64_t(b2 - b1) * gaugeWidth / d);
    bands.Red.Left = bands.Green.Left + bands.Green.Width;
    bands.Red.Width = gaugeLeft + gaugeWidth - bands.Red.Left;
    return bands;
}

LambdaBands LambdaBandLayout(const DeviceImage &image, int gaugeLeft, int gaugeWidth,
                             bool progHnedChecked)
{
    return LambdaBandLayout(LambdaBarPoints(image), gaugeLeft, gaugeWidth, progHnedChecked);
}

void AfterShowLive()
{
}
