// Banco do Brasil CNAB 240: file and batch headers, segments P, Q and R per title, batch and file trailers.
#include "billing/collection/layouts/KalvoRemDestBB240.h"

#include "framework/collection/CobrancaMensagens.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/SQLDataSet.h"

#include <QTime>

using Ncobranca::TnRegistroFixo;

void TKalvoRemDestBB240::Gravar(const Ncobranca::TnArgsGravar &a)
{
    if (!TemRegistros())
        return;
    TnClientDataSet &ds = DataSet();
    ds.First();
    const int caixa = int(I(L("CodigoCaixaConta")));
    const QVariant convenio =
        nDMSQLDataSet::PegarValorCampo(L("CAIXACONTA"), L("NUMEROCONVENIO"), L("CODIGOCAIXACONTA = ?"), {caixa});
    if (convenio.isNull() || convenio.toString().trimmed().isEmpty())
        throw EnException(Zrconsts::KalvoSRemessaConvenio);
    const QDate geracao = KalvoCnab240::DataGeracao(a.Data);
    const QDate hoje = QDate::currentDate();
    const QString emissao = a.EmissaoBoleto.trimmed() == L("1") ? L("1") : L("2");
    const int protesto = a.Protesto.trimmed().toInt();
    const QString diasProtesto = (protesto == 1 || protesto == 2) ? Digitos(a.ProtestoDias) : L("0");
    const QString carteira = Nutil::PreencherEsquerda(QString::number(FCarteira).left(2), 2, u'0');
    const QString variacao = Nutil::PreencherEsquerda(QString::number(FVariacaoCarteira).left(3), 3, u'0');
    const QString banco = QString::number(I(L("CodigoBanco")));
    const QString inscr = Digitos(S(L("InscrFederal")));
    const int numero = ReservarNumeroArquivo(caixa);

    QStringList linhas;
    {
        TnRegistroFixo r(240, L("header do arquivo"));
        KalvoCnab240::InicioHeaderArquivo(r, banco, I(L("TipoInscr")), inscr);
        r.Numero(33, 41, Digitos(S(L("NumeroConvenioRem"))), L("Convênio")).Fixo(42, 45, L("0014"));
        r.Fixo(46, 47, carteira).Fixo(48, 50, variacao).Brancos(51, 52);
        r.Numero(53, 57, I(L("NumeroAgencia")), L("Agência"));
        r.Alfa(58, 58, Nutil::PreencherEsquerda(S(L("DigitoAgencia")).trimmed(), 1), L("Dígito da agência"));
        r.Numero(59, 70, I(L("NumeroConta")), L("Conta"));
        r.Alfa(71, 71, Nutil::PreencherEsquerda(S(L("DigitoConta")).trimmed(), 1), L("Dígito da conta"))
            .Brancos(72, 72);
        r.Alfa(73, 102, Simples(S(L("NomeEscrit"))), L("Empresa"))
            .Alfa(103, 132, Simples(S(L("NomeBanco"))), L("Banco"));
        r.Brancos(133, 142).Fixo(143, 143, L("1")).Data(144, 151, geracao, L("ddMMyyyy"), L("Data de geração"));
        r.Fixo(152, 157, QTime::currentTime().toString(L("hhmmss"))).Numero(158, 163, numero, L("Número do arquivo"));
        r.Fixo(164, 166, L("030"))
            .Fixo(167, 171, L("00000"))
            .Brancos(172, 225)
            .Fixo(226, 228, L("000"))
            .Brancos(229, 240);
        linhas << r.Texto();
    }
    {
        TnRegistroFixo r(240, L("header do lote"));
        KalvoCnab240::InicioHeaderLote(r, banco, L("01  020"), I(L("TipoInscr")), inscr);
        r.Numero(34, 42, Digitos(S(L("NumeroConvenioRem"))), L("Convênio")).Fixo(43, 46, L("0014"));
        r.Fixo(47, 48, carteira).Fixo(49, 51, variacao).Brancos(52, 53);
        r.Numero(54, 58, I(L("NumeroAgencia")), L("Agência"));
        r.Alfa(59, 59, Nutil::PreencherEsquerda(S(L("DigitoAgencia")).trimmed(), 1), L("Dígito da agência"));
        r.Numero(60, 71, I(L("NumeroConta")), L("Conta"));
        r.Alfa(72, 72, Nutil::PreencherEsquerda(S(L("DigitoConta")).trimmed(), 1), L("Dígito da conta"))
            .Brancos(73, 73);
        r.Alfa(74, 103, Simples(S(L("NomeEscrit"))), L("Empresa")).Alfa(104, 143, Simples(a.Mensagem), L("Mensagem"));
        r.Brancos(144, 183).Numero(184, 191, numero, L("Número do arquivo"));
        r.Data(192, 199, hoje, L("ddMMyyyy"), L("Data de gravação"));
        r.Data(200, 207, emissao == L("1") ? hoje : QDate(), L("ddMMyyyy"), L("Data do crédito")).Brancos(208, 240);
        linhas << r.Texto();
    }

    int sequencia = 1;
    int segmentos = 0;
    Decimal total;
    auto inicio = [&](TnRegistroFixo &r, const char *segmento) {
        KalvoCnab240::InicioSegmento(r, banco, sequencia++, segmento);
        ++segmentos;
    };
    for (; !ds.Eof(); ds.Next()) {
        if (SemNossoNumero())
            continue;
        const QString nosso = S(L("NossoNumero"));
        const Decimal valor = D(L("ValorCR"));
        const Decimal juro = JuroTitulo(a.Juro);
        const QString dcto = S(L("NumeroDctoCR"));
        {
            TnRegistroFixo r(240, L("segmento P"));
            inicio(r, "P");
            r.Numero(18, 22, I(L("NumeroAgencia")), L("Agência"));
            r.Alfa(23, 23, Nutil::PreencherEsquerda(S(L("DigitoAgencia")).trimmed(), 1), L("Dígito da agência"));
            r.Numero(24, 35, I(L("NumeroConta")), L("Conta"));
            r.Alfa(36, 36, Nutil::PreencherEsquerda(S(L("DigitoConta")).trimmed(), 1), L("Dígito da conta"))
                .Brancos(37, 37);
            const QString texto = a.EmissaoBoleto.trimmed() == L("3") ? QString(17, u'0') : nosso;
            if (QString(texto).remove(u'-').size() > 20)
                throw EnException(L("O nosso número %1 não cabe no segmento P.").arg(texto));
            r.Alfa(38, 57, QString(texto).remove(u'-'), L("Nosso número"));
            r.Alfa(58, 58, a.Carteira.trimmed().isEmpty() ? L("0") : a.Carteira.trimmed().left(1), L("Carteira"));
            r.Fixo(59, 59, L("1"));
            r.Fixo(60, 60, a.Carteira.trimmed() == L("18") && a.EmissaoBoleto.trimmed() != L("3") ? L("1") : L("2"));
            r.Alfa(61, 61, a.EmissaoBoleto.trimmed(), L("Emissão do boleto")).Fixo(62, 62, emissao);
            r.Alfa(63, 77, dcto, L("Número do documento"))
                .Data(78, 85, Dt(L("DataVctoCR")), L("ddMMyyyy"), L("Vencimento"));
            r.Valor(86, 100, valor, L("Valor do título")).Fixo(101, 105, L("00000")).Brancos(106, 106);
            r.Numero(107, 108, Digitos(a.EspecieTitulo), L("Espécie do título")).Fixo(109, 109, L("N"));
            r.Data(110, 117, Dt(L("DataEmissaoCR")), L("ddMMyyyy"), L("Emissão"));
            r.Alfa(118, 118, a.Juro.trimmed(), L("Código de juros")).Zeros(119, 126);
            r.Valor(127, 141, juro, L("Juros")).Fixo(142, 142, L("0")).Zeros(143, 150).Zeros(151, 195);
            r.Alfa(196, 220, dcto, L("Uso da empresa")).Alfa(221, 221, a.Protesto.trimmed(), L("Código de protesto"));
            r.Numero(222, 223, diasProtesto, L("Dias de protesto")).Fixo(224, 224, L("0")).Fixo(225, 227, L("000"));
            r.Fixo(228, 229, L("09")).Zeros(230, 239).Brancos(240, 240);
            linhas << r.Texto();
        }
        total += valor;
        {
            TnRegistroFixo r(240, L("segmento Q"));
            inicio(r, "Q");
            r.Numero(18, 18, I(L("TipoInscrCli")), L("Tipo de inscrição do pagador"));
            r.Numero(19, 33, Digitos(S(L("InscrFederalCli"))), L("CNPJ/CPF do pagador"));
            r.Alfa(34, 73, Simples(S(L("RazaoSocialCliente"))), L("Pagador"));
            r.Alfa(74, 110, Simples(EnderecoPagador()), L("Endereço")).Brancos(111, 113);
            r.Alfa(114, 128, Simples(S(L("BairroEnderCliente"))), L("Bairro"));
            r.Alfa(129, 136, Nutil::TirarMascaraCEP(S(L("CepEnderCliente"))), L("CEP"));
            r.Alfa(137, 151, Simples(S(L("NomeMunic"))), L("Cidade"));
            r.Alfa(152, 153, Nutil::PreencherEsquerda(S(L("SiglaEstado")).trimmed(), 2), L("UF"))
                .Fixo(154, 154, L("0"));
            r.Zeros(155, 169).Brancos(170, 209).Fixo(210, 212, L("000")).Brancos(213, 240);
            linhas << r.Texto();
        }
        {
            const bool semMulta = a.Multa.trimmed() == L("0");
            TnRegistroFixo r(240, L("segmento R"));
            inicio(r, "R");
            r.Fixo(18, 18, L("0")).Zeros(19, 26).Zeros(27, 41).Fixo(42, 42, L("0")).Zeros(43, 50).Zeros(51, 65);
            r.Alfa(66, 66, a.Multa.trimmed(), L("Código da multa"));
            r.Data(67, 74, semMulta ? QDate() : Dt(L("DataVctoCR")), L("ddMMyyyy"), L("Data da multa"));
            r.Valor(75, 89, semMulta ? Decimal() : D(L("TaxaMultaConta")), L("Multa"));
            r.Brancos(90, 199)
                .Zeros(200, 207)
                .Fixo(208, 210, L("000"))
                .Fixo(211, 215, L("00000"))
                .Fixo(216, 216, L("0"));
            r.Zeros(217, 231).Brancos(232, 240);
            linhas << r.Texto();
        }
    }
    {
        TnRegistroFixo r(240, L("trailer do lote"));
        r.Numero(1, 3, banco, L("Banco")).Fixo(4, 7, L("0001")).Fixo(8, 8, L("5")).Brancos(9, 17);
        r.Numero(18, 23, segmentos + 2, L("Registros do lote")).Valor(24, 41, total, L("Valor total"));
        r.Brancos(42, 240);
        linhas << r.Texto();
    }
    {
        TnRegistroFixo r(240, L("trailer do arquivo"));
        r.Numero(1, 3, banco, L("Banco")).Fixo(4, 7, L("9999")).Fixo(8, 8, L("9")).Brancos(9, 17);
        r.Fixo(18, 23, L("000001")).Numero(24, 29, segmentos + 4, L("Registros do arquivo"));
        r.Fixo(30, 35, L("000000")).Brancos(36, 240);
        linhas << r.Texto();
    }
    EscreverArquivo(a.CaminhoArquivo, 240, linhas, false);
}

void TKalvoRemDestBB240::LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas,
                                       QList<TnPagamentoRetorno> &pagamentos, QStringList &erros)
{
    KalvoCnab240::ConferirHeader(linhas, L("001"));
    const int c = FContCharConvenio;
    LerSegmentosTU(linhas, erros, [&](TnLeitor &t, TnLeitor &u) {
        TnPagamentoRetorno p;
        p.Linha = u.linha.Numero;
        p.Banco = int(t.Numero(1, 3, L("Banco")).value_or(0));
        p.Agencia = t.Numero(18, 22, L("Agência")).value_or(0);
        p.DigitoAgencia = t.Texto(23, 23).trimmed();
        p.Conta = t.Numero(24, 35, L("Conta")).value_or(0);
        p.DigitoConta = t.Texto(36, 36).trimmed();
        QString nosso = t.Texto(38 + c, 57).trimmed();
        if (c <= 6)
            nosso.chop(1); // its check digit
        bool ok = !nosso.isEmpty();
        for (QChar ch : nosso)
            ok = ok && ch.isDigit();
        if (!ok)
            t.Erro(L("nosso número (posições %1 a 57) não é numérico: \"%2\".").arg(38 + c).arg(t.Texto(38 + c, 57)));
        p.NossoNumero = nosso.toLongLong();
        p.NossoNumeroTexto = QString::number(p.NossoNumero);
        if (FImportarTarifa)
            p.Tarifa = t.Valor(199, 213, L("Tarifa"));
        p.Data = u.Data(138, 145, L("Data da ocorrência"));
        p.Desconto = u.Valor(33, 47, L("Desconto"));
        p.TemDesconto = !p.Desconto.IsZero();
        p.Juro = u.Valor(18, 32, L("Juros"));
        p.Pago = u.Valor(78, 92, L("Valor pago"));
        if (t.ok && u.ok)
            pagamentos << p;
    });
}
