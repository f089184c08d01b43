#include "ComplementosQUVA.h"

ComplementosQUVA ComplementosQUVA::predeterminados()
{
    ComplementosQUVA c;
    return c;
}
