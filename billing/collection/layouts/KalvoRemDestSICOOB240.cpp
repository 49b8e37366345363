// Sicoob 240 ("PR"): the batch header, segments P and Q per title and the batch trailer; the return's titles found
// by nosso número in the accounts of the file header.
#include "billing/collection/layouts/KalvoRemDestSICOOB240.h"

#include "framework/collection/CobrancaMensagens.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"

using Ncobranca::TnRegistroFixo;

namespace
{
void InicioSegmento(TnRegistroFixo &r, int numero, const char *segmento)
{
    r.Fixo(1, 7, L("0000000")).Fixo(8, 8, L("3")).Numero(9, 13, numero, L("Sequência"));
    r.Fixo(14, 14, L(segmento)).Brancos(15, 15).Fixo(16, 17, L("01"));
}
} // namespace

void TKalvoRemDestSICOOB240::Gravar(const Ncobranca::TnArgsGravar &a)
{
    if (!TemRegistros())
        return;
    TnClientDataSet &ds = DataSet();
    ds.First();
    const int caixa = int(I(L("CodigoCaixaConta")));
    const QString codigoConvenio = Ncobranca::ForcarTamanhoInt(
        Digitos(ExigirConvenio(caixa, L("NUMEROCONVENIOREMESSA"), Zrconsts::KalvoSRemessaConvenioRemessa)), 10);
    const QString emissao = a.EmissaoBoleto.trimmed();
    const QString p = a.Protesto.trimmed();
    const QString diasProtesto = p == L("1") || p == L("2") ? Digitos(a.ProtestoDias) : L("0");
    const int juroCodigo = a.Juro.trimmed().toInt();
    const int numero = ReservarNumeroArquivo(caixa);

    QStringList linhas;
    {
        TnRegistroFixo r(240, L("header do lote"));
        r.Fixo(1, 3, L("756")).Fixo(4, 7, L("0000")).Fixo(8, 8, L("1")).Fixo(9, 9, L("R"));
        r.Fixo(10, 16, L("0000000")).Brancos(17, 18).Numero(19, 22, I(L("NumeroAgencia")), L("Agência"));
        r.Numero(23, 29, Digitos(a.TipoCobranca), L("Tipo de cobrança"))
            .Numero(30, 39, I(L("NumeroConta")), L("Conta"));
        r.Numero(40, 40, Digitos(S(L("DigitoConta")).trimmed()), L("Dígito da conta")).Brancos(41, 70);
        r.Alfa(71, 100, Simples(S(L("NomeEscrit"))), L("Empresa")).Brancos(101, 180);
        r.Numero(181, 188, numero, L("Número do arquivo"));
        r.Data(189, 196, QDate::currentDate(), L("ddMMyyyy"), L("Data de gravação")).Zeros(197, 207);
        r.Brancos(208, 240);
        linhas << r.Texto();
    }
    int sequencia = 1;
    Decimal total;
    for (; !ds.Eof(); ds.Next()) {
        const Decimal valor = D(L("ValorCR"));
        const QString dcto = S(L("NumeroDctoCR"));
        {
            TnRegistroFixo r(240, L("segmento P"));
            InicioSegmento(r, sequencia++, "P");
            r.Brancos(18, 40);
            if (emissao == L("2"))
                r.Alfa(41, 57, codigoConvenio + Ncobranca::ForcarTamanhoInt(Digitos(S(L("NossoNumero"))).right(7), 7),
                       L("Nosso número"));
            else
                r.Brancos(41, 57);
            r.Fixo(58, 58, L("9")).Numero(59, 60, Digitos(a.EspecieTitulo), L("Espécie do título"));
            r.Alfa(61, 61, emissao, L("Emissão do boleto")).Brancos(62, 62);
            r.Alfa(63, 77, dcto, L("Número do documento"))
                .Data(78, 85, Dt(L("DataVctoCR")), L("ddMMyyyy"), L("Vencimento"));
            r.Valor(86, 100, valor, L("Valor do título")).Fixo(101, 106, L("000000")).Fixo(107, 107, L("N"));
            r.Brancos(108, 109).Data(110, 117, Dt(L("DataEmissaoCR")), L("ddMMyyyy"), L("Emissão"));
            r.Fixo(118, 118, juroCodigo == 1 ? L("2") : (juroCodigo == 2 ? L("3") : L("1")));
            r.Valor(119, 133, juroCodigo == 1 || juroCodigo == 2 ? JuroTitulo(a.Juro) : Decimal(), L("Juros"));
            r.Zeros(134, 165).Brancos(166, 180).Zeros(181, 195).Alfa(196, 220, dcto, L("Uso da empresa"));
            r.Fixo(221, 221, L("1")).Numero(222, 223, diasProtesto, L("Dias de protesto")).Fixo(224, 227, L("0000"));
            r.Fixo(228, 229, L("09")).Zeros(230, 240);
            linhas << r.Texto();
        }
        {
            TnRegistroFixo r(240, L("segmento Q"));
            InicioSegmento(r, sequencia++, "Q");
            r.Numero(18, 19, I(L("TipoInscrCli")), L("Tipo de inscrição do pagador"));
            r.Numero(20, 33, Digitos(S(L("InscrFederalCli"))), L("CNPJ/CPF do pagador"));
            r.Alfa(34, 73, KalvoCnab240::TextoLimpo(S(L("RazaoSocialCliente")), 40), L("Pagador"));
            r.Alfa(74, 113, KalvoCnab240::TextoLimpo(EnderecoPagador(), 40), L("Endereço"));
            r.Alfa(114, 128, KalvoCnab240::TextoLimpo(S(L("BairroEnderCliente")), 15), L("Bairro"));
            r.Numero(129, 136, Digitos(S(L("CEPEnderCliente"))), L("CEP"));
            r.Alfa(137, 151, KalvoCnab240::TextoLimpo(S(L("NomeMunic")), 15), L("Cidade"));
            r.Alfa(152, 153, S(L("SiglaEstado")), L("UF")).Fixo(154, 155, L("00")).Zeros(156, 169).Brancos(170, 240);
            linhas << r.Texto();
        }
        total += valor;
    }
    {
        TnRegistroFixo r(240, L("trailer do lote"));
        r.Fixo(1, 7, L("0000000")).Fixo(8, 8, L("5")).Brancos(9, 17);
        r.Numero(18, 23, sequencia + 1, L("Registros do lote")).Valor(24, 40, total, L("Valor dos títulos"));
        r.Fixo(41, 46, L("000000")).Brancos(47, 240);
        linhas << r.Texto();
    }
    EscreverArquivo(a.CaminhoArquivo, 240, linhas, false);
}

void TKalvoRemDestSICOOB240::LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas,
                                           QList<TnPagamentoRetorno> &pagamentos, QStringList &erros)
{
    KalvoCnab240::ConferirHeader(linhas, BancosRetorno());
    // The lines carry no account of their own: the titles are those of the file header's account.
    TnLeitor h{linhas.first(), erros};
    const int banco = int(h.Numero(1, 3, L("Banco")).value_or(0));
    const qint64 agencia = h.Numero(53, 57, L("Agência")).value_or(0);
    const qint64 conta = h.Numero(59, 70, L("Conta")).value_or(0);
    const QString digito = h.Texto(71, 71).trimmed();
    if (!h.ok)
        throw EnException(L("Arquivo Inválido!"));
    QList<int> contas;
    const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select CODIGOCAIXACONTA from CAIXACONTA where CODIGOBANCO = ? and NUMEROAGENCIA = ? and NUMEROCONTA = ? and "
          "DIGITOCONTA = ? order by CODIGOCAIXACONTA"),
        {banco, agencia, conta, digito});
    for (r->First(); !r->Eof(); r->Next())
        contas << r->Fields(0)->AsInteger();
    if (contas.isEmpty())
        throw EnException(L("Verifique se o Banco: %1 / Agência: %2 / Conta: %3-%4 do arquivo estão configurados em "
                            "Cadastros/Conta Caixa.")
                              .arg(banco)
                              .arg(agencia)
                              .arg(conta)
                              .arg(digito));
    LerSegmentosTU(linhas, erros, [&](TnLeitor &t, TnLeitor &u) {
        if (t.Texto(16, 17) == L("09"))
            return; // written off
        TnPagamentoRetorno p;
        p.Linha = u.linha.Numero;
        p.Banco = banco;
        p.Agencia = agencia;
        p.Conta = conta;
        p.DigitoAgencia = h.Texto(58, 58).trimmed();
        p.DigitoConta = digito;
        p.Contas = contas;
        p.NossoNumero = t.Numero(38, 46, L("Nosso número")).value_or(0);
        p.NossoNumeroTexto = QString::number(p.NossoNumero);
        p.Tarifa = t.Valor(199, 213, L("Tarifa"));
        p.Data = u.Data(146, 153, L("Data do crédito"));
        p.Desconto = u.Valor(33, 47, L("Desconto"));
        p.TemDesconto = !p.Desconto.IsZero();
        p.Juro = u.Valor(18, 32, L("Juros")) + u.Valor(108, 122, L("Outros créditos"));
        p.Pago = u.Valor(78, 92, L("Valor pago"));
        if (t.ok && u.ok)
            pagamentos << p;
    });
}
