// Fixed services on a database: validity periods, the exit-date question, defaults and stamps, display of values in a
// currency, the browse.
#include "billing/model/tests/DbKalvoServicosApoio.h"

#include "framework/core/Exceptions.h"

using namespace KalvoServicosTeste;

namespace
{

class DbServicoFixoTest : public DbServicosBase
{
  protected:
    // A new fixed service with every required value; the caller posts it.
    static void Novo(TnDMClientDataSet &dm, int cliente, int servico, const QDate &inicio, const QDate &fim = QDate())
    {
        dm.nClientDataSet()->Append();
        dm.Campo(S("CODIGOCLIENTE"))->SetAsInteger(cliente);
        dm.Campo(S("CODIGOSERVICOESCRIT"))->SetAsInteger(servico);
        dm.Campo(S("COMPETINICIALVALID"))->SetAsDate(inicio);
        if (fim.isValid())
            dm.Campo(S("COMPETFINALVALID"))->SetAsDate(fim);
        dm.Campo(S("VALORSERVICOFIXO"))->SetAsDecimal(Dec("150.00"));
        dm.Campo(S("TEMPOREAJUSTE"))->SetAsInteger(12);
    }
    static void Gravado(int cliente, int servico, const QDate &inicio, const QDate &fim = QDate())
    {
        Nutildb::ExecutarSQLDireto(S("insert into SERVICOFIXO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, "
                                     "COMPETINICIALVALID, COMPETFINALVALID, VALORSERVICOFIXO, TEMPOREAJUSTE) "
                                     "values (1, ?, ?, ?, ?, 100, 12)"),
                                   {cliente, servico, inicio, fim.isValid() ? QVariant(fim) : QVariant()});
    }
};

TEST_F(DbServicoFixoTest, PeriodsOfOneServiceMustNotOverlapAndEndAfterTheyStart)
{
    Gravado(100, 1, D(1, 1), D(31, 3));
    Gravado(100, 2, D(1, 1));            // open period: does not hold back a new one
    Gravado(200, 1, D(1, 1), D(31, 12)); // another client's periods do not count
    struct Caso {
        const char *nome;
        int servico;
        QDate inicio, fim;
        const char *campoRecusado; // nullptr: accepted
    };
    const Caso casos[] = {
        {"starts on the last day of the earlier period", 1, D(31, 3), {}, "COMPETINICIALVALID"},
        {"starts inside the earlier period", 1, D(15, 2), D(30, 4), "COMPETINICIALVALID"},
        {"ends before it starts", 1, D(1, 5), D(30, 4), "COMPETFINALVALID"},
        {"starts the day after the earlier end", 1, D(1, 4), D(30, 4), nullptr},
        {"ends on its first day", 1, D(1, 5), D(1, 5), nullptr},
        {"after an open period", 2, D(1, 2), {}, nullptr},
        {"first period of a service", 3, D(1, 1, 2020), {}, nullptr},
    };
    auto dm = Abrir("TKalvoDMServicoFixo");
    ASSERT_TRUE(dm);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const int antes = Contar("SERVICOFIXO");
        Novo(*dm, 100, c.servico, c.inicio, c.fim);
        if (!c.campoRecusado) {
            EXPECT_NO_THROW(dm->nClientDataSet()->Post());
            EXPECT_EQ(Contar("SERVICOFIXO"), antes + 1);
            continue;
        }
        try {
            dm->nClientDataSet()->Post();
            ADD_FAILURE() << "accepted";
        } catch (const EnField &e) {
            EXPECT_EQ(e.FieldName(), S(c.campoRecusado));
            if (e.FieldName() == S("COMPETINICIALVALID")) {
                EXPECT_EQ(e.Message(), S("Data Inicial Inválida! Já possui registro com essa data no período."));
            }
        }
        EXPECT_EQ(dm->nClientDataSet()->State(), dsInsert) << "the record stays in edit";
        dm->nClientDataSet()->Cancel();
        EXPECT_EQ(Contar("SERVICOFIXO"), antes);
    }

    // Editing a stored period is not a new period: its own end date does not refuse it.
    ASSERT_TRUE(dm->nClientDataSet()->Locate(S("CODIGOSERVICOESCRIT;COMPETINICIALVALID"), {1, D(1, 4)}));
    dm->nClientDataSet()->Edit();
    dm->Campo(S("VALORSERVICOFIXO"))->SetAsDecimal(Dec("160.00"));
    EXPECT_NO_THROW(dm->nClientDataSet()->Post());
    // ... and its key stays as stored.
    dm->nClientDataSet()->Edit();
    EXPECT_THROW(dm->Campo(S("COMPETINICIALVALID"))->SetAsDate(D(2, 4)), EnField);
    dm->nClientDataSet()->Cancel();
}

TEST_F(DbServicoFixoTest, ClientWithAnExitDateIsAskedAboutAndNaoAbandonsThePostSilently)
{
    Nutildb::ExecutarSQLDireto(S("update SERVICOCONTRATO set DATABAIXACLIENTE = ? where CODIGOCLIENTE = 100"),
                               {D(31, 3)});
    auto dm = Abrir("TKalvoDMServicoFixo");
    ASSERT_TRUE(dm);

    Dialogs().Responder(S("Não"));
    Novo(*dm, 100, 1, D(1, 1));
    EXPECT_THROW(dm->nClientDataSet()->Post(), EnAbort);
    EXPECT_EQ(dm->nClientDataSet()->State(), dsInsert);
    EXPECT_EQ(Contar("SERVICOFIXO"), 0);
    ASSERT_EQ(Dialogs().Chamadas().size(), 1);
    EXPECT_EQ(Dialogs().Chamadas().first().opcoes, QStringList({S("Sim"), S("Não")}));

    Dialogs().Responder(S("Sim"));
    EXPECT_NO_THROW(dm->nClientDataSet()->Post());
    EXPECT_EQ(Contar("SERVICOFIXO"), 1);

    // The other client has no exit date, and an import never asks.
    Novo(*dm, 200, 1, D(1, 1));
    EXPECT_NO_THROW(dm->nClientDataSet()->Post());
    auto imp = Abrir("TKalvoDMServicoFixo");
    imp->SetImportacao(true);
    imp->nClientDataSet()->Append();
    imp->Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
    imp->Campo(S("CODIGOCLIENTE"))->SetAsInteger(100);
    imp->Campo(S("CODIGOSERVICOESCRIT"))->SetAsInteger(2);
    imp->Campo(S("COMPETINICIALVALID"))->SetAsDate(D(1, 1));
    imp->Campo(S("VALORSERVICOFIXO"))->SetAsDecimal(Dec("10"));
    imp->Campo(S("TEMPOREAJUSTE"))->SetAsInteger(12);
    EXPECT_NO_THROW(imp->nClientDataSet()->Post());
    EXPECT_EQ(Dialogs().Chamadas().size(), 2);
    EXPECT_EQ(Valor("SERVICOFIXO", "ORIGEMDADO", "CODIGOSERVICOESCRIT = 2").toInt(), 3);
}

TEST_F(DbServicoFixoTest, NewRowTakesTheOfficeAllMonthsStampsAndTheStartAsLastReadjustment)
{
    auto dm = Abrir("TKalvoDMServicoFixo");
    ASSERT_TRUE(dm);
    Novo(*dm, 100, 1, D(1, 2));
    EXPECT_EQ(dm->Campo(S("CODIGOESCRIT"))->AsInteger(), 1);
    EXPECT_EQ(dm->Campo(S("PODEDUPLICARSN"))->AsString(), S("1"));
    dm->ExecutarManipulador(S("nClientDataSetCOMPETINICIALVALIDDefIntExit"));
    EXPECT_EQ(dm->Campo(S("COMPETULTIMOREAJUSTE"))->AsDate(), D(1, 2));
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    dm->nClientDataSet()->Post();

    const QVariantList linha =
        Valor("SERVICOFIXO",
              "PERIODOSERVICOFIXO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, VALORANTERIORSERVICO, "
              "PODEDUPLICARSN, COMPETULTIMOREAJUSTE",
              "CODIGOCLIENTE = 100")
            .toList();
    ASSERT_EQ(linha.size(), 7);
    EXPECT_EQ(linha[0].toString(), S("1;2;3;4;5;6;7;8;9;10;11;12"));
    EXPECT_EQ(linha[1].toInt(), FAdmin);
    EXPECT_GE(nValor::AsDateTime(linha[2], S("DATAHORALCTO")), antes);
    EXPECT_EQ(linha[3].toInt(), 2);
    EXPECT_EQ(nValor::AsDecimal(linha[4], S("VALORANTERIORSERVICO")), Decimal(0));
    EXPECT_EQ(linha[5].toString().trimmed(), S("1"));
    EXPECT_EQ(nValor::AsDate(linha[6], S("COMPETULTIMOREAJUSTE")), D(1, 2));

    // Months chosen are kept; leaving the start date of a stored row does not move the last readjustment.
    Novo(*dm, 200, 1, D(1, 3));
    dm->Campo(S("PERIODOSERVICOFIXO"))->SetAsString(S("3;6;9;12"));
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Valor("SERVICOFIXO", "PERIODOSERVICOFIXO", "CODIGOCLIENTE = 200").toString(), S("3;6;9;12"));
    dm->nClientDataSet()->Edit();
    dm->Campo(S("COMPETULTIMOREAJUSTE"))->SetAsDate(D(1, 9));
    dm->ExecutarManipulador(S("nClientDataSetCOMPETINICIALVALIDDefIntExit"));
    EXPECT_EQ(dm->Campo(S("COMPETULTIMOREAJUSTE"))->AsDate(), D(1, 9));
    dm->nClientDataSet()->Cancel();
}

TEST_F(DbServicoFixoTest, ValuesInACurrencyShowSixDecimalsAndTheReadjustmentColumnsAreNeverTyped)
{
    auto dm = Abrir("TKalvoDMServicoFixo");
    ASSERT_TRUE(dm);
    dm->ConstruirForm();
    Novo(*dm, 100, 1, D(1, 1));
    dm->Campo(S("VALORSERVICOFIXO"))->SetAsDecimal(Dec("100.5"));
    struct Caso {
        QVariant moeda;
        const char *formato;
    };
    for (const Caso &c : {Caso{2, "##,###,##0.000000"}, Caso{0, "##,###,##0.00"}, Caso{QVariant(), "##,###,##0.00"},
                          Caso{3, "##,###,##0.000000"}}) {
        SCOPED_TRACE(c.moeda.toString().toStdString());
        dm->Campo(S("CODIGOMOEDA"))->SetValue(c.moeda);
        dm->ExecutarManipulador(S("nClientDataSetCODIGOMOEDADefIntExit"));
        EXPECT_EQ(dm->Campo(S("VALORSERVICOFIXO"))->DisplayFormat(), S(c.formato));
        EXPECT_EQ(dm->Campo(S("VALORANTERIORSERVICO"))->DisplayFormat(), S(c.formato));
    }
    EXPECT_FALSE(dm->EdEnabledField(S("VALORANTERIORSERVICO")));
    EXPECT_FALSE(dm->EdEnabledField(S("COMPETANTERIORULTIMOREAJUSTE")));
    dm->nClientDataSet()->Cancel();
}

TEST_F(DbServicoFixoTest, ServiceComplementIsCopiedAndTheDictionaryButtonAppendsAMacro)
{
    Servico(1, "Honorários", "150.00", "Competência");
    Servico(2, "Folha", "80.00");
    auto dm = Abrir("TKalvoDMServicoFixo");
    ASSERT_TRUE(dm);
    Novo(*dm, 100, 1, D(1, 1));
    dm->Campo(S("COMPLDESCR"))->SetAsString(S("digitado"));
    dm->ExecutarManipulador(S("nClientDataSetCODIGOSERVICOESCRITDefIntExit"));
    EXPECT_EQ(dm->Campo(S("COMPLDESCR"))->AsString(), S("Competência"));
    // A service without a complement leaves what was typed.
    dm->Campo(S("CODIGOSERVICOESCRIT"))->SetAsInteger(2);
    dm->ExecutarManipulador(S("nClientDataSetCODIGOSERVICOESCRITDefIntExit"));
    EXPECT_EQ(dm->Campo(S("COMPLDESCR"))->AsString(), S("Competência"));

    Dialogs().ResponderLista(S("Data emissão [DICDATAEMISSAO]"));
    EXPECT_TRUE(dm->ExecutarManipulador(S("nClientDataSetCOMPLDESCRDefIntButtonClick")));
    EXPECT_EQ(dm->Campo(S("COMPLDESCR"))->AsString(), S("Competência[DICDATAEMISSAO]"));
    ASSERT_EQ(Dialogs().Chamadas().size(), 1);
    EXPECT_EQ(Dialogs().Chamadas().first().texto, S("Dicionários"));
    EXPECT_EQ(Dialogs().Chamadas().first().opcoes,
              QStringList({S("Data base [DICDATABASE]"), S("Data emissão [DICDATAEMISSAO]")}));
    dm->nClientDataSet()->Post();

    // On a stored row the button puts the record in edit; cancelling the list changes nothing.
    Dialogs().ResponderLista(S("Data base [DICDATABASE]"));
    dm->ExecutarManipulador(S("nClientDataSetCOMPLDESCRDefIntButtonClick"));
    EXPECT_EQ(dm->nClientDataSet()->State(), dsEdit);
    EXPECT_EQ(dm->Campo(S("COMPLDESCR"))->AsString(), S("Competência[DICDATAEMISSAO][DICDATABASE]"));
    dm->nClientDataSet()->Cancel();
    Dialogs().ResponderLista(TnScriptedDialogs::Cancelar);
    dm->ExecutarManipulador(S("nClientDataSetCOMPLDESCRDefIntButtonClick"));
    EXPECT_EQ(dm->nClientDataSet()->State(), dsBrowse);
}

TEST_F(DbServicoFixoTest, BrowseListsThePeriodsWithTheClientLookupOnTheClientRegister)
{
    Gravado(100, 1, D(1, 1), D(31, 3));
    Gravado(100, 1, D(1, 4));
    auto dc = Abrir("TKalvoDCServicoFixo");
    ASSERT_TRUE(dc);
    EXPECT_EQ(dc->TipoObjeto(), 2);
    EXPECT_EQ(dc->nClientDataSet()->FieldNames(),
              QStringList({S("CODIGOESCRIT"), S("CODIGOCLIENTE"), S("CODIGOSERVICOESCRIT"), S("COMPETINICIALVALID"),
                           S("COMPETFINALVALID"), S("VALORSERVICOFIXO"), S("TEMPOREAJUSTE")}));
    ASSERT_EQ(dc->nClientDataSet()->RecordCount(), 2);
    dc->nClientDataSet()->Last();
    EXPECT_EQ(dc->Campo(S("COMPETINICIALVALID"))->AsDate(), D(1, 4));
    EXPECT_EQ(dc->Campo(S("VALORSERVICOFIXO"))->AsDecimal(), Decimal(100));
    const TnDefinicao &d = dc->Campo(S("CODIGOCLIENTE"))->Definicao();
    EXPECT_EQ(d.LinkLookupDataSetNome, S("KalvoDCCliente"));
    EXPECT_EQ(d.LinkLookupCadastro, S("KalvoDMPessoaFinCliente"));
    EXPECT_EQ(d.LinkKeyFields, S("CODIGOCLIENTE"));
    EXPECT_EQ(d.LinkLookupKeyFields, S("CODIGOCLIENTE"));
}

TEST_F(DbServicoFixoTest, MenuActionsOfTheEntityAndItsBrowse)
{
    const TnAcaoClasse e = AcaoDe(S("TKalvoDMServicoFixo"));
    EXPECT_EQ(e.nome, S("actTKalvoDMServicoFixo"));
    EXPECT_EQ(e.categoria, S("02 Movimentos\\03 Faturamento"));
    EXPECT_EQ(e.caption, S("Serviços Fixos"));
    EXPECT_EQ(e.index, 10);
    EXPECT_TRUE(e.criarMenu);
    const TnAcaoClasse b = AcaoDe(S("TKalvoDCServicoFixo"));
    EXPECT_EQ(b.categoria, S("02 Movimentos\\03 Faturamento\\00 Consultas"));
    EXPECT_EQ(b.caption, S("Serviço Fixo"));
    EXPECT_EQ(b.index, 13);
    EXPECT_FALSE(b.criarMenu);
    EXPECT_TRUE(AcaoDe(S("TKalvoDMServicoFixo"), 51).nome.isEmpty());
}

} // namespace
