// Subjects and observers of the financial registers: each observer told once per notification, and neither side
// left holding the other when one goes.
#include "framework/finance/SujeitoObservado.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace
{

struct Observador : TnObservador {
    QList<TnTipoSujeito> Vistos;
    std::function<void()> AoAtualizar;
    void Atualizar(const TnSujeitoObservado &sujeito) override
    {
        Vistos << sujeito.Tipo();
        if (AoAtualizar)
            AoAtualizar();
    }
};

TEST(SujeitoObservadoTest, EachObserverIsToldOnceAndOneThatGoesIsDetached)
{
    TnSujeitoConta conta;
    auto a = std::make_unique<Observador>();
    Observador b;
    conta.Attach(a.get());
    conta.Attach(a.get());
    conta.Attach(&b);
    conta.Notify();
    EXPECT_EQ(a->Vistos, QList<TnTipoSujeito>{TnTipoSujeito::Conta});
    EXPECT_EQ(b.Vistos.size(), 1);

    const Observador *foi = a.get();
    a.reset();
    EXPECT_FALSE(conta.Observa(foi));
    conta.Notify();
    EXPECT_EQ(b.Vistos.size(), 2);
    {
        // A subject that goes first lets its observers go later without touching it.
        TnSujeitoCentroCusto centro;
        centro.Attach(&b);
        centro.Notify();
    }
    EXPECT_EQ(b.Vistos.last(), TnTipoSujeito::CentroCusto);
    conta.DetachAll();
    EXPECT_FALSE(conta.TemObservador());
}

TEST(SujeitoObservadoTest, AnObserverDetachedWhileTheSubjectTellsIsNotToldAfterwards)
{
    TnSujeitoContaRecPag titulos;
    Observador a, b;
    a.AoAtualizar = [&] { titulos.Detach(&b); };
    titulos.Attach(&a);
    titulos.Attach(&b);
    titulos.Notify();
    EXPECT_EQ(a.Vistos.size(), 1);
    EXPECT_TRUE(b.Vistos.isEmpty());
    EXPECT_FALSE(titulos.Observa(&b));
}

} // namespace
