// Message tree: nesting, the text dump, refused lines, and one tree shared by two processes.
#include "framework/modules/MsgTree.h"
#include "framework/core/Exceptions.h"
#include "framework/modules/PowerParam.h"

#include <gtest/gtest.h>

namespace
{

TEST(MsgTree, NestsLinesAndDumpsThemInTreeOrder)
{
    TnMsgTreeLista lista;
    int adicionados = 0;
    int limpezas = 0;
    // Counts one signal per added node at any depth, so the six Adicionar calls below give 6.
    QObject::connect(&lista, &TnMsgTreeLista::NoAdicionado, [&](TnMsgTreeNode *) { ++adicionados; });
    QObject::connect(&lista, &TnMsgTreeLista::Limpa, [&] { ++limpezas; });

    TnMsgTreeNode *grupo = lista.Adicionar(tmGrupo, QStringLiteral("Escritório 0001"));
    TnMsgTreeNode *ok = lista.Adicionar(tmSucesso, QStringLiteral("Concluído!"));
    lista.Adicionar(tmAviso, QStringLiteral("Cliente 12 sem contrato."), grupo);
    TnMsgTreeNode *info = lista.Adicionar(tmInformacao, QStringLiteral("Cli.: Alfa, Vlr Novo: 110,00."), ok);
    lista.Adicionar(tmErro, QStringLiteral("Nota 7 recusada:\nCNPJ inválido"), grupo); // added after ok's child
    lista.Adicionar(tmInformacao, QStringLiteral("detalhe"), info);

    EXPECT_EQ(lista.Count(), 6);
    EXPECT_EQ(lista.Raizes(), QList<TnMsgTreeNode *>({grupo, ok}));
    EXPECT_EQ(info->Pai(), ok);
    // Levels start at 0 for the roots, so a child of `ok` is at 1.
    EXPECT_EQ(info->Nivel(), 1);
    // Counts through the whole tree: `info` at level 1 and "detalhe" at level 2.
    EXPECT_EQ(lista.Quantidade(tmInformacao), 2);
    EXPECT_TRUE(lista.TemErro());
    // Each node is followed by its children, two spaces deeper per level, whatever the order of
    // adding. Groups have no kind in front. The second line of a text goes one level further in:
    // the error at level 1 starts after two spaces, its "CNPJ inválido" after four.
    EXPECT_EQ(lista.Texto(), QStringLiteral("Escritório 0001\n"
                                            "  Aviso: Cliente 12 sem contrato.\n"
                                            "  Erro: Nota 7 recusada:\n"
                                            "    CNPJ inválido\n"
                                            "Sucesso: Concluído!\n"
                                            "  Informação: Cli.: Alfa, Vlr Novo: 110,00.\n"
                                            "    Informação: detalhe\n"));
    EXPECT_EQ(adicionados, 6);

    lista.Limpar();
    EXPECT_TRUE(lista.IsEmpty());
    EXPECT_EQ(lista.Texto(), QString());
    // Clearing emits one signal for the whole tree, not one per node.
    EXPECT_EQ(limpezas, 1);
}

TEST(MsgTree, AQuotedAnswerKeepsNoControlCharacter)
{
    TnMsgTreeLista lista;
    // Each control character becomes one space and only the line break stays. The escape after
    // "Resposta: " thus gives two spaces before "[2J", and \x01 with 0x9B gives the two before the
    // break.
    const TnMsgTreeNode *no = lista.Adicionar(tmErro, QStringLiteral("Resposta: \x1b[2J\x07lixo\x01") + QChar(0x9B) +
                                                          QStringLiteral("\nfim"));
    EXPECT_EQ(no->Texto(), QStringLiteral("Resposta:  [2J lixo  \nfim"));
}

TEST(MsgTree, RefusesUnknownKindsAndForeignParents)
{
    TnMsgTreeLista lista;
    TnMsgTreeLista outra;
    for (int tipo : {-1, 3, 6})
        EXPECT_THROW(lista.Adicionar(tipo, QStringLiteral("?")), EnException) << tipo;

    TnMsgTreeNode *deOutra = outra.Adicionar(tmGrupo, QStringLiteral("outra"));
    // A parent must belong to the very list that is adding the line.
    EXPECT_THROW(lista.Adicionar(tmAviso, QStringLiteral("x"), deOutra), EnException);
    TnMsgTreeNode *velho = lista.Adicionar(tmGrupo, QStringLiteral("velho"));
    lista.Limpar();
    EXPECT_THROW(lista.Adicionar(tmAviso, QStringLiteral("x"), velho), EnException); // removed: never followed
    // The refused calls left nothing behind in either list; `outra` still has just its own node.
    EXPECT_TRUE(lista.IsEmpty());
    EXPECT_EQ(outra.Count(), 1);
}

// A process whose run writes one line to its message tree, under `pai` or as a root when that is
// null.
class TTesteDPMensagens : public TnDMPowerParam
{
  public:
    QString linha;
    TnMsgTreeNode *pai = nullptr;
    void Executar() override
    {
        TnDMPowerParam::Executar();
        MsgTree(tmInformacao, linha, pai);
    }
};

TEST(MsgTree, OneTreeServesTwoProcesses)
{
    // Declared before `gerador`, which borrows its tree, and so destroyed after it.
    TTesteDPMensagens chamador;
    TTesteDPMensagens gerador;
    chamador.linha = QStringLiteral("do chamador");
    gerador.linha = QStringLiteral("do gerador");

    nExecutarProcesso(chamador, {.Interativo = false});
    // Added after the run, since a new run of `chamador` would clear it.
    TnMsgTreeNode *pagina = chamador.MsgTree(tmGrupo, QStringLiteral("Geração Nota Fiscal"));
    // Must come before `gerador` uses `pagina`: in its own tree that node would be a foreign
    // parent and be refused.
    gerador.SetMsgTreeLista(chamador.GetMsgTreeLista());
    EXPECT_TRUE(gerador.MsgTreeCompartilhada());
    gerador.pai = pagina; // a node of the shared tree is a valid parent for both
    EXPECT_TRUE(nExecutarProcesso(gerador, {.Interativo = false}).Ok());
    EXPECT_EQ(chamador.GetMsgTreeLista()->Texto(), QStringLiteral("Informação: do chamador\n"
                                                                  "Geração Nota Fiscal\n"
                                                                  "  Informação: do gerador\n"))
        << "the run of the process that shares the tree does not clear it";

    // The owner's next run starts its tree over; the other process sees the same tree.
    nExecutarProcesso(chamador, {.Interativo = false});
    // The page node went with the clearing, so from here on gerador.pai must not be used for
    // another run.
    EXPECT_EQ(gerador.GetMsgTreeLista()->Texto(), QStringLiteral("Informação: do chamador\n"));

    // Null ends the sharing and gives `gerador` a tree of its own, which is empty because its line
    // was written to the shared one.
    gerador.SetMsgTreeLista(nullptr);
    EXPECT_FALSE(gerador.MsgTreeCompartilhada());
    EXPECT_TRUE(gerador.GetMsgTreeLista()->IsEmpty());
    EXPECT_NE(gerador.GetMsgTreeLista(), chamador.GetMsgTreeLista());
}

} // namespace
