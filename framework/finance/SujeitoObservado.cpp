// Subjects and observers of the financial registers.
#include "framework/finance/SujeitoObservado.h"

TnObservador::~TnObservador()
{
    // A copy is walked because Detach removes entries from FSujeitos during the loop.
    const QList<TnSujeitoObservado *> sujeitos = FSujeitos;
    for (TnSujeitoObservado *s : sujeitos)
        s->Detach(this);
}

TnSujeitoObservado::~TnSujeitoObservado()
{
    DetachAll();
}

void TnSujeitoObservado::Attach(TnObservador *observador)
{
    if (!observador || FObservadores.contains(observador))
        return;
    FObservadores.append(observador);
    // The two lists mirror each other, and Attach and Detach change both, so that either
    // destructor can undo the link.
    observador->FSujeitos.append(this);
}

void TnSujeitoObservado::Detach(TnObservador *observador)
{
    if (!observador || !FObservadores.removeOne(observador))
        return;
    observador->FSujeitos.removeOne(this);
}

void TnSujeitoObservado::DetachAll()
{
    while (!FObservadores.isEmpty())
        Detach(FObservadores.constFirst());
}

bool TnSujeitoObservado::Observa(const TnObservador *observador) const
{
    return FObservadores.contains(const_cast<TnObservador *>(observador));
}

void TnSujeitoObservado::Notify()
{
    // The copy lets observers attach or detach inside Atualizar. The test in the loop skips one
    // that has left, which may already be destroyed.
    const QList<TnObservador *> observadores = FObservadores;
    for (TnObservador *o : observadores)
        if (FObservadores.contains(o))
            o->Atualizar(*this);
}
