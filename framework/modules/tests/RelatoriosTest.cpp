// Report registry: requests recorded with parameters and a copy of the data handed over.
#include "framework/modules/Relatorios.h"
#include "framework/data/ClientDataSet.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{

// Requests reports through the free function nImprimirRelatorio, the registry's own Imprimir and a
// TnRelatorio object, then reads back what TnRelatorios recorded. That registry is one instance
// for the whole process, so the fixture empties it before and after each test and puts the limit
// back to 100, which the second test lowers to 2.
class RelatoriosTest : public ::testing::Test
{
  protected:
    void SetUp() override { TnRelatorios::Instance().Limpar(); }
    void TearDown() override
    {
        TnRelatorios::Instance().Limpar();
        TnRelatorios::Instance().SetLimite(100);
    }
};

TEST_F(RelatoriosTest, RequestKeepsParametersAndACopyOfTheRows)
{
    auto ds = std::make_unique<TnClientDataSet>();
    ds->AddField(QStringLiteral("CODIGO"), TnFieldType::Integer);
    ds->AddField(QStringLiteral("NOME"), TnFieldType::String, 40);
    ds->CreateDataSet();
    ds->AppendRow({1, QStringLiteral("Ana")});
    ds->AppendRow({2, QStringLiteral("Bia")});

    const int seq = nImprimirRelatorio(QStringLiteral("KalvoRRContrato"), {{QStringLiteral("pCodigoEscrit"), 7}},
                                       ds.get(), QStringLiteral("TKalvoDMServicoContrato"));
    ds.reset(); // the record must not depend on the caller's dataset

    // The first number is 1 only because SetUp emptied the registry: numbering has to start over
    // after Limpar.
    EXPECT_EQ(seq, 1);
    const TnPedidoRelatorio *p = TnRelatorios::Instance().Ultimo(QStringLiteral("kalvorrcontrato"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->origem, QStringLiteral("TKalvoDMServicoContrato"));
    EXPECT_EQ(p->parametros.value(QStringLiteral("pCodigoEscrit")).toInt(), 7);
    ASSERT_TRUE(p->temDados);
    ASSERT_EQ(p->linhas.size(), 2);
    EXPECT_EQ(p->Valor(1, QStringLiteral("nome")).toString(), QStringLiteral("Bia"));
    // Rows count from zero, so with two rows index 2 is past the end. That and an unknown column
    // both give an invalid QVariant, not an error.
    EXPECT_FALSE(p->Valor(2, QStringLiteral("NOME")).isValid());
    EXPECT_FALSE(p->Valor(0, QStringLiteral("OUTRO")).isValid());
}

TEST_F(RelatoriosTest, ListenersHistoryLimitAndReportObject)
{
    auto &r = TnRelatorios::Instance();
    QStringList ouvidos;
    const int h = r.AdicionarOuvinte([&](const TnPedidoRelatorio &p) { ouvidos << p.nome; });
    r.SetLimite(2);
    r.Imprimir(QStringLiteral("A"));
    r.Imprimir(QStringLiteral("B"));

    TnRelatorio rel;
    rel.SetNome(QStringLiteral("C"));
    rel.SetParametro(QStringLiteral("pX"), QStringLiteral("1"));
    rel.MsgMensagem(1, QStringLiteral("aviso"));
    // The number counts requests made, not requests kept: A, B and C give 3 although the limit is
    // 2.
    EXPECT_EQ(rel.Imprimir(), 3);
    r.RemoverOuvinte(h);
    r.Imprimir(QStringLiteral("D"));

    EXPECT_EQ(ouvidos, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    // C pushed out A and D pushed out B, which leaves C and D. D is recorded but absent from
    // ouvidos, since the listener was removed before it.
    ASSERT_EQ(r.Pedidos().size(), 2); // the oldest went
    EXPECT_EQ(r.Pedidos().first().nome, QStringLiteral("C"));
    EXPECT_FALSE(r.Pedidos().first().temDados);
    EXPECT_EQ(r.Pedidos().first().parametros.value(QStringLiteral("pX")).toString(), QStringLiteral("1"));
    EXPECT_EQ(r.Quantidade(QStringLiteral("a")), 0);
    EXPECT_EQ(rel.Mensagens().size(), 1);
    rel.MsgLimparListaMensagem();
    EXPECT_TRUE(rel.Mensagens().isEmpty());
}

} // namespace
