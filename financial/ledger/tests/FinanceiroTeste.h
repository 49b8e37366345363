// Database fixture of the financial tests: the chart structures, accounts and cost centres most tests build on.
#pragma once

#include "framework/core/Exceptions.h"
#include "framework/core/Registry.h"
#include "framework/finance/Contas.h"
#include "framework/finance/TitulosLado.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/FrmProcesso.h"
#include "tests/support/CelulaTeste.h"
#include "tests/support/DbAdminTest.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

class KalvoFinanceiroTest : public KalvoDbAdminTest
{
  protected:
    static QString S(const char *s) { return QString::fromUtf8(s); }

    void TearDown() override
    {
        if (FIsolada) {
            nSetExibirModal(std::move(FModalAntes));
            TTransacao::Destruir();
            FIsolada = false;
        }
        KalvoDbAdminTest::TearDown();
    }

    // An account of a test's chart (tipo 1 synthetic, 2 analytic; modalidade 1 cash, 4 bank, 5 currency).
    struct TnContaTeste {
        int Codigo;
        const char *Classif;
        int Tipo;
        int Modalidade = 0;
        const char *Descr = nullptr; // "Conta <code>"
    };
    // The accounts most tests share: the assets group with its cash account, revenues and expenses.
    static constexpr TnContaTeste kAtivo{1, "1", 1, 0, "Ativo"};
    static constexpr TnContaTeste kCaixa{10, "1.1", 2, 1, "Caixa"};
    static constexpr TnContaTeste kReceitas{3, "3", 1, 0, "Receitas"};
    static constexpr TnContaTeste kReceita{20, "3.1", 2, 0, "Receita"};
    static constexpr TnContaTeste kReceitaServicos{20, "3.1", 2, 0, "Receita de serviços"};
    static constexpr TnContaTeste kDespesa{21, "4.1", 2, 0, "Despesa"};
    // The chart of the balance tests: cash and bank under the assets, services under the revenues (a credit group).
    static std::vector<TnContaTeste> PlanoCaixaBanco()
    {
        return {kAtivo,
                {10, "1.01", 2, 1, "Caixa"},
                {11, "1.02", 2, 4, "Banco"},
                {5, "2", 1, 0, "Receitas"},
                {20, "2.01", 2, 0, "Serviços"}};
    }

    // An office of a test, named "Escritório <code>" unless named.
    struct TnEscritorioTeste {
        TnEscritorioTeste(int codigo, const char *nome = nullptr) : Codigo(codigo), Nome(nome) {}
        int Codigo;
        const char *Nome;
    };
    // What a financial test starts from: the `Contas` on the `Estrutura` (every group's mask, "9.9.99" unless given),
    // the offices (those `Configurados` with the financial configuration a transaction needs) and the people of the
    // finance register. `Isolar` leaves the windows to the test (none is shown unless it says how) and gives it a
    // transaction model of its own; both are put back when the test ends. `Contabiliza` puts the offices in company 1
    // (each office its own establishment) and has the configured ones account their documents.
    struct TnBaseFinanceira {
        const char *Estrutura = "9.9.99";
        std::vector<TnContaTeste> Contas{};
        std::vector<TnEscritorioTeste> Escritorios{TnEscritorioTeste(1)};
        std::vector<int> Configurados{1};
        std::vector<std::pair<int, const char *>> Pessoas{};
        bool Isolar = false;
        bool Contabiliza = false;
    };
    void Preparar(const TnBaseFinanceira &base)
    {
        EstruturaContas(base.Estrutura);
        for (const TnContaTeste &c : base.Contas)
            Conta(c.Codigo, c.Classif, c.Tipo, c.Modalidade, c.Descr);
        if (base.Contabiliza)
            Sql("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')");
        for (const TnEscritorioTeste &e : base.Escritorios) {
            Escritorio(e.Codigo, e.Nome);
            if (base.Contabiliza)
                Sql("update ESCRITORIO set CODIGOEMPRESA = 1, CODIGOESTAB = ? where CODIGOESCRIT = ?",
                    {e.Codigo, e.Codigo});
        }
        for (const int escrit : base.Configurados)
            if (base.Contabiliza)
                Sql("insert into FPRCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (?, 1)", {escrit});
            else
                ConfiguracaoFinanceira(escrit);
        for (const auto &[codigo, nome] : base.Pessoas)
            Pessoa(codigo, nome);
        if (base.Isolar && !FIsolada) {
            FModalAntes = nSetExibirModal(nullptr);
            TTransacao::Destruir();
            FIsolada = true;
        }
    }

    // The structure row of the chart of accounts (every group with `mascara`).
    static void EstruturaContas(const char *mascara = "9.9.99.999")
    {
        QString cols = S("CODIGOCFGCONTA"), vals = S("'1'");
        QVariantList params;
        for (int n = 1; n <= 9; ++n) {
            cols += S(", MASCGRUPO%1, NATURGRUPO%1, TIPOGRUPO%1").arg(n);
            vals += S(", ?, ?, ?");
            params << S(mascara) << (n % 2 ? 1 : -1) << (n <= 2 ? n : 3);
        }
        Nutildb::ExecutarSQLDireto(S("insert into FPRCFGCONTA (") + cols + S(") values (") + vals + S(")"), params);
    }
    static void EstruturaCentros(const char *mascara = "9.9.99")
    {
        QString cols = S("CODIGOCFGCUSTO"), vals = S("'1'");
        QVariantList params;
        for (int n = 1; n <= 9; ++n) {
            cols += S(", MASCGRUPO%1, NATURGRUPO%1").arg(n);
            vals += S(", ?, ?");
            params << S(mascara) << 1;
        }
        Nutildb::ExecutarSQLDireto(S("insert into FPRCFGCENTROCUSTO (") + cols + S(") values (") + vals + S(")"),
                                   params);
    }
    // The office's financial configuration, without which no transaction of the office is written.
    static void ConfiguracaoFinanceira(int escrit = 1)
    {
        Sql("insert into FPRCFGFINANCEIRO (CODIGOESCRIT) values (?)", {escrit});
    }
    // An account written directly (tipo 1 synthetic, 2 analytic).
    static void Conta(int codigo, const char *classif, int tipo, int modalidade = 0, const char *descr = nullptr)
    {
        Sql("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA, "
            "BALANCOFINANCEIRO) values (?, ?, ?, ?, 1, ?, '0')",
            {codigo, tipo, S(classif), descr ? S(descr) : S("Conta %1").arg(codigo), modalidade});
    }
    static void Centro(qint64 codigo, const char *classif, int tipo)
    {
        Sql("insert into FPRCENTROCUSTO (CODIGOCENTROCUSTO, TIPOCENTROCUSTO, CLASSIFCENTROCUSTO, DESCRCENTROCUSTO) "
            "values (?, ?, ?, ?)",
            {codigo, tipo, S(classif), S("Centro %1").arg(codigo)});
    }
    static void Caixa(int escrit, int codigo, int conta, const QDate &data, int origem)
    {
        Sql("insert into FPRCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, ORIGEMLCTOCAIXA, "
            "VALORCAIXA) values (?, ?, ?, 1, ?, ?, 10)",
            {escrit, codigo, data, conta, origem});
    }
    // A receipt of `valor` from revenue account 20 into `caixa`, stored through the transaction model; with a
    // history code both lines carry it and the text "cliente".
    static int ReceberDaReceita(int escrit, int caixa, const char *valor, const QDate &data, int historico = 0)
    {
        TTransacao t;
        t.CodigoEscrit = escrit;
        t.FinalidadeAcerto = 1;
        t.DataTransacao = data;
        TConta &o = t.AddContaOrigem();
        t.SetCodigoConta(o, 20);
        t.SetValorConta(o, Decimal::Parse(QString::fromUtf8(valor)));
        TConta &d = t.AddContaDestino();
        t.SetCodigoConta(d, caixa);
        t.SetValorConta(d, Decimal::Parse(QString::fromUtf8(valor)));
        if (historico > 0)
            for (TConta *l : {&o, &d}) {
                l->CodigoHistorico = historico;
                l->Observacao = S("cliente");
            }
        EXPECT_TRUE(t.Salvar()) << (t.ListaMensagens.isEmpty() ? "" : t.ListaMensagens[0].Mensagem.toStdString());
        return t.CodigoTransacao;
    }
    // An entry of its own (an opening balance, a zeroing) with its daily balance, written through TnContas.
    static void LancarAvulso(int escrit, int conta, int tipo, const char *valor, const QDate &data, int origem,
                             const char *historico = "avulso")
    {
        TnContas l;
        auto c = std::make_unique<TConta>();
        c->CodigoEscrit = escrit;
        c->CodigoConta = conta;
        c->Operacao = 1;
        c->TipoMovimento = tipo;
        c->ValorConta = Decimal::Parse(QString::fromUtf8(valor));
        c->Observacao = S(historico);
        l.AddConta(std::move(c));
        l.SalvarNoDB(data, origem);
    }
    // A title header of `lado` not posted, for person 5 on `conta`: 100.00 in three monthly instalments from
    // 31/01/2026, launched on 10/01/2026.
    static void NovoTitulo(TnDMClientDataSet &dm, const TnLadoTitulos &lado, int conta, bool anexar)
    {
        if (anexar)
            dm.nClientDataSet()->Append();
        dm.Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
        dm.Campo(S("CODIGOPESSOAFIN"))->SetAsInteger(5);
        dm.Campo(lado.Coluna("DATALANCAMENTO%SCAB"))->SetAsDate(QDate(2026, 1, 10));
        dm.Campo(S("CODIGOCONTA"))->SetAsInteger(conta);
        dm.Campo(S("TIPOVENCTOCAB"))->SetAsInteger(0);
        dm.Campo(S("PARCELASCAB"))->SetAsInteger(3);
        dm.Campo(lado.Coluna("DATAVENCTO%SCAB"))->SetAsDate(QDate(2026, 1, 31));
        dm.Campo(lado.Coluna("VALOR%SCAB"))->SetAsDecimal(Decimal::Parse(S("100.00")));
    }
    // "instalment due value balance situation <ultima>" of every instalment of header `cab` of `lado` (office 1).
    static QStringList ParcelasTitulo(const TnLadoTitulos &lado, int cab, const char *ultima)
    {
        QStringList out;
        auto ds = Nutildb::AbrirSQL(lado.Coluna("select PARCELA%S, DATAVENCIMENTO%S, VALOR%S, SALDO%S, SITUACAO%S, ") +
                                        lado.Coluna(ultima) +
                                        S(" from %1 where CODIGOESCRIT = 1 and %2 = ? order by PARCELA%3")
                                            .arg(lado.Tabela(), lado.CodigoCab(), lado.Sufixo),
                                    {cab});
        for (ds->First(); !ds->Eof(); ds->Next())
            out << S("%1 %2 %3 %4 %5 %6")
                       .arg(ds->Fields(0)->AsInteger())
                       .arg(ds->Fields(1)->AsDate().toString(Qt::ISODate), ds->Fields(2)->AsDecimal().ToString(2),
                            ds->Fields(3)->AsDecimal().ToString(2))
                       .arg(ds->Fields(4)->AsInteger())
                       .arg(ds->Fields(5)->AsString());
        return out;
    }
    // Payable header `cab` of office 1 and `pessoa` on the expense account 21: `parcelas` instalments, `valor` in
    // all, launched on `lancamento`, the first due on `venc`.
    static void PagarCab(int cab, int pessoa, int parcelas, const char *valor, const QDate &lancamento,
                         const QDate &venc)
    {
        Sql("insert into FPRCONTAPAGARCAB (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPESSOAFIN, DATALANCAMENTOPAGCAB, "
            "CODIGOCONTA, TIPOVENCTOCAB, PARCELASCAB, DATAVENCTOPAGCAB, VALORPAGCAB) values (1, ?, ?, ?, 21, 0, ?, ?, "
            "?)",
            {cab, pessoa, lancamento, parcelas, venc, S(valor)});
    }
    // Its instalment `parcela` (of that code too) of `valor` due on `venc`: open for the whole value, or paid.
    static void PagarParcela(int cab, int parcela, int pessoa, const char *valor, const QDate &lancamento,
                             const QDate &venc, bool paga = false)
    {
        Sql("insert into FPRCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, PARCELAPAG, DATALANCAMENTOPAG, "
            "DATAVENCIMENTOPAG, VALORPAG, SALDOPAG, SITUACAOPAG, CODIGOCONTA, CODIGOPESSOAFIN) values (1, ?, ?, ?, ?, "
            "?, ?, ?, ?, 21, ?)",
            {cab, parcela, parcela, lancamento, venc, S(valor), S(paga ? "0" : valor), paga ? 3 : 1, pessoa});
    }
    // Back-dated changes of two stored transactions of office 1: `mover` goes to the bank account 11 for 60.00 on
    // 02/03/2026, `apagar` is deleted.
    static void MoverEApagar(int mover, int apagar)
    {
        TTransacao e;
        e.CodigoEscrit = 1;
        e.CodigoTransacao = mover;
        ASSERT_TRUE(e.CarregarTransacao());
        e.SetCodigoConta(*e.Destino[0], 11);
        e.SetValorConta(*e.Origem[0], Decimal(60));
        e.SetValorConta(*e.Destino[0], Decimal(60));
        e.DataTransacao = QDate(2026, 3, 2);
        ASSERT_TRUE(e.Salvar());
        TTransacao x;
        x.CodigoEscrit = 1;
        x.CodigoTransacao = apagar;
        ASSERT_TRUE(x.CarregarTransacao());
        ASSERT_TRUE(x.Deletar()) << x.TextoMensagens().toStdString();
    }
    // The balance of `conta` up to `ate` in debits, straight from the cash entries of every office.
    static Decimal SaldoDosLancamentos(int conta, const QDate &ate)
    {
        const QVariant v =
            Valor("FPRCAIXA", "sum(VALORCAIXA * TIPOMOVCAIXA)", "CODIGOCONTA = ? and DATACAIXA <= ?", {conta, ate});
        return nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, S("V"));
    }
    // "D 2100 100.00 Despesa NF 9" per side of the accounting entries that the link table `link` ties to the
    // document whose `chave` is `codigo`, sorted.
    static QStringList Partidas(const char *link, const char *chave, int codigo)
    {
        Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
            S("select L.CONTACTBDEB, L.CONTACTBCRED, L.VALORLCTOCTB, L.COMPLHISTCTB from FPRLCTOCTB L join %1 K on "
              "K.CODIGOESCRIT = L.CODIGOESCRIT and K.FPRCHAVELCTOCTB = L.FPRCHAVELCTOCTB where K.%2 = ?")
                .arg(S(link), S(chave)),
            {codigo});
        QStringList out;
        for (r->First(); !r->Eof(); r->Next()) {
            const bool deb = !r->Fields(0)->IsNull();
            out << S("%1 %2 %3 %4")
                       .arg(deb ? S("D") : S("C"), (deb ? r->Fields(0) : r->Fields(1))->AsString(),
                            r->Fields(2)->AsDecimal().ToString(2), r->Fields(3)->AsString());
        }
        out.sort();
        return out;
    }
    // A zeroing process (or its cancellation) run for office 1 on the base date `data` without a window, `resposta`
    // answering its confirmation; `complemento` is the history complement of the process that takes one.
    std::unique_ptr<TnDMPowerParam> RodarZeramento(const char *classe, const char *data = "2026-03-31",
                                                   const char *resposta = "Sim", const char *complemento = nullptr)
    {
        auto p = CriarDMNovoAs<TnDMPowerParam>(S(classe));
        p->Configurar();
        p->Param(S("pCodigoEscrit")).SetAsString(S("1"));
        p->Param(S("pDataBase")).SetAsString(S(data));
        if (complemento)
            p->Param(S("pComplemento")).SetAsString(S(complemento));
        Dialogs().Responder(S(resposta));
        p->ExecutarExterno();
        return p;
    }
    // `t` made afresh for office 1: a transaction of `finalidade` on `data` with one origin line of `valor` on
    // `conta`, which it answers.
    static TConta &ComOrigem(TTransacao &t, int finalidade, const QDate &data, int conta, const Decimal &valor)
    {
        t.Clear();
        t.CodigoEscrit = 1;
        t.FinalidadeAcerto = finalidade;
        t.DataTransacao = data;
        TConta &o = t.AddContaOrigem();
        t.SetCodigoConta(o, conta);
        t.SetValorConta(o, valor);
        return o;
    }
    // The same of the transaction model the editor and its dialogs share.
    static TConta &ModeloComOrigem(int finalidade, const QDate &data, int conta, const Decimal &valor)
    {
        return ComOrigem(TTransacao::GetInstance(), finalidade, data, conta, valor);
    }
    // The detail dialog of `conta` of office 1 without a window, as its launcher hands it over (`tipoChamada`
    // tcOrigem or tcDestino).
    static std::unique_ptr<TnDMPowerParam> Detalhe(TConta &conta, int tipoChamada, const QDate &data)
    {
        auto dp = CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPTransacaoDetalhamento"));
        EXPECT_NE(dp, nullptr);
        if (!dp)
            return dp;
        dp->Param(S("pCodigoEscrit")).SetAsInteger(1);
        dp->Param(S("pTipoChamada")).SetAsInteger(tipoChamada);
        dp->Param(S("pDataOperacao")).SetAsDate(data);
        dp->SetContexto(S("pConta"), &conta);
        dp->Configurar();
        return dp;
    }
    // The transaction editor set up as its window and the command line take it (null, with a failure, when the
    // class is missing).
    static std::unique_ptr<TnDMPowerParamTab> EditorTransacao()
    {
        std::unique_ptr<TnDMPowerParamTab> e(CriarDMNovoAs<TnDMPowerParamTab>(S("TnFprDPTransacao")));
        EXPECT_NE(e, nullptr);
        if (e)
            e->Configurar();
        return e;
    }
    // The editor shown in `frm` at 1024x768 and run on a new entry of `tipo` (1 receipt, 2 payment, 3 transfer) of
    // office 1 dated `data`.
    static void AbrirNovaTransacao(TnDMPowerParamTab &e, TnFrmPowerParam &frm, int tipo,
                                   const QDate &data = QDate(2026, 3, 10))
    {
        KalvoTeste::Mostrar(frm);
        e.Param(S("pCodigoEscrit")).SetAsInteger(1);
        e.Param(S("pTipoOper")).SetAsInteger(tipo);
        e.Param(S("pDataOper")).SetAsDate(data);
        ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();
    }
    // A modal presenter showing each process asked for in its own process window, shown as a person has it, and
    // handing it to `tarefa` with the size asked for; the run's confirmation is what `tarefa` answers. Anything but
    // a process fails the test and is not confirmed.
    using TnTarefaJanela = std::function<bool(TnFrmPowerParam &frm, TnDMPowerParam &processo, int largura, int altura)>;
    static void MostrarProcessos(TnTarefaJanela tarefa)
    {
        nSetExibirModal([tarefa = std::move(tarefa)](TnComponent &obj, int largura, int altura) {
            auto *processo = qobject_cast<TnDMPowerParam *>(&obj);
            EXPECT_NE(processo, nullptr) << obj.ClassName().toStdString();
            if (!processo)
                return false;
            TnFrmPowerParam frm(*processo);
            KalvoTeste::Mostrar(frm);
            return tarefa(frm, *processo, largura, altura);
        });
    }
    // The message of the EnField (or EnException) that `fn` throws; "" when it throws none.
    template <class F> static QString Falha(F &&fn, QString *campo = nullptr)
    {
        try {
            fn();
        } catch (const EnField &e) {
            if (campo)
                *campo = e.FieldName();
            return e.Message();
        } catch (const EnException &e) {
            if (campo)
                campo->clear();
            return e.Message();
        }
        return QString();
    }

  private:
    TnExibirModal FModalAntes;
    bool FIsolada = false;
};
