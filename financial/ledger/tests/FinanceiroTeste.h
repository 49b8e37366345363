// Database fixture of the financial tests: the chart structures, accounts and cost centres most tests build on.
#pragma once

#include "framework/core/Exceptions.h"
#include "framework/finance/Contas.h"
#include "framework/finance/Transacao.h"
#include "tests/support/DbAdminTest.h"

#include <gtest/gtest.h>

class KalvoFinanceiroTest : public KalvoDbAdminTest
{
  protected:
    static QString S(const char *s) { return QString::fromUtf8(s); }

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
};
