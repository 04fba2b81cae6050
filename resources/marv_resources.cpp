#include "marv_resources.h"

#include <QtGlobal>

// Must stay outside any namespace: the macro declares the registration
// function of the compiled resources at global scope.
static void RegisterImages()
{
    Q_INIT_RESOURCE(marv_images);
}

void MarvInitResources()
{
    static const bool registered = (RegisterImages(), true);
    (void)registered;
}
