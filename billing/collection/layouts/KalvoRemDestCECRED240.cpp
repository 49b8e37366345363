// AILOS CNAB 240: file and batch headers, segments P, Q (and R) per title, batch and file trailers.
#include "billing/collection/layouts/KalvoRemDestCECRED240.h"

#include "framework/collection/CobrancaMensagens.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/SQLDataSet.h"

#include <QTime>

using Ncobranca::TnRegistroFixo;

bool TKalvoRemDestCECRED240::EhOcorrenciaRetornoValida(const QString &codigo)
{
    return QStringList{L("06"), L("17"), L("28"), L("76"), L("77")}.contains(codigo);
}

bool TKalvoRemDestCECRED240::MovimentoConhecido(int codigo) const
{
    return codigo == 76 || codigo == 77 || TKalvoRemDestDireto::MovimentoConhecido(codigo);
}

void TKalvoRemDestCECRED240::Gravar(const Ncobranca::TnArgsGravar &a)
{
    const QDate geracao = KalvoCnab240::DataGeracao(a.Data);
    if (!TemRegistros())
        return;
    TnClientDataSet &ds = DataSet();
    ds.First();
    const int caixa = int(I(L("CodigoCaixaConta")));
    ExigirConvenio(caixa, L("NUMEROCONVENIO"), Zrconsts::KalvoSRemessaConvenio);
    const QString banco = QString::number(I(L("CodigoBanco")));
    const QString inscr = Digitos(S(L("InscrFederal")));
    const QString convenio = S(L("NumeroConvenioRem")).trimmed();
    const QString emissao = a.EmissaoBoleto.trimmed();
    const QString protesto = a.Protesto.trimmed();
    const QString diasProtesto = protesto == L("1") || protesto == L("2") ? Digitos(a.ProtestoDias) : L("0");
    const bool comMulta = a.Multa.trimmed() != L("0");
    auto conta = [&](TnRegistroFixo &r, int inicio) {
        r.Numero(inicio, inicio + 4, I(L("NumeroAgencia")), L("Agência"));
        r.Alfa(inicio + 5, inicio + 5, S(L("DigitoAgencia")).trimmed().rightJustified(1), L("Dígito da agência"));
        r.Numero(inicio + 6, inicio + 17, I(L("NumeroConta")), L("Conta"));
        r.Alfa(inicio + 18, inicio + 18, S(L("DigitoConta")).trimmed().rightJustified(1), L("Dígito da conta"));
    };
    const int numero = ReservarNumeroArquivo(caixa);

    QStringList linhas;
    {
        TnRegistroFixo r(240, L("header do arquivo"));
        r.Numero(1, 3, banco, L("Banco")).Fixo(4, 7, L("0000")).Fixo(8, 8, L("0")).Brancos(9, 17);
        r.Numero(18, 18, I(L("TipoInscr")), L("Tipo de inscrição")).Numero(19, 32, inscr, L("CNPJ/CPF"));
        r.Alfa(33, 52, convenio, L("Convênio"));
        conta(r, 53);
        r.Brancos(72, 72).Alfa(73, 102, Simples(S(L("NomeEscrit"))), L("Empresa"));
        r.Alfa(103, 132, Simples(S(L("NomeBanco"))), L("Banco")).Brancos(133, 142).Fixo(143, 143, L("1"));
        r.Data(144, 151, geracao, L("ddMMyyyy"), L("Data de geração"))
            .Fixo(152, 157, QTime::currentTime().toString(L("hhmmss")));
        r.Numero(158, 163, numero, L("Número do arquivo")).Fixo(164, 166, L("087")).Fixo(167, 171, L("00000"));
        r.Brancos(172, 240);
        linhas << r.Texto();
    }
    {
        TnRegistroFixo r(240, L("header do lote"));
        r.Numero(1, 3, banco, L("Banco")).Fixo(4, 7, L("0001")).Fixo(8, 8, L("1")).Fixo(9, 9, L("R"));
        r.Fixo(10, 11, L("01")).Brancos(12, 13).Fixo(14, 16, L("045")).Brancos(17, 17);
        r.Numero(18, 18, I(L("TipoInscr")), L("Tipo de inscrição")).Numero(19, 33, inscr, L("CNPJ/CPF"));
        r.Alfa(34, 53, convenio, L("Convênio"));
        conta(r, 54);
        r.Brancos(73, 73).Alfa(74, 103, Simples(S(L("NomeEscrit"))), L("Empresa")).Brancos(104, 183);
        r.Numero(184, 191, numero, L("Número do arquivo"));
        r.Data(192, 199, QDate::currentDate(), L("ddMMyyyy"), L("Data de gravação")).Zeros(200, 207);
        r.Brancos(208, 240);
        linhas << r.Texto();
    }

    int sequencia = 1;
    auto inicio = [&](TnRegistroFixo &r, const char *segmento) {
        KalvoCnab240::InicioSegmento(r, banco, sequencia++, segmento);
    };
    for (; !ds.Eof(); ds.Next()) {
        if (SemNossoNumero())
            continue;
        const QString dcto = S(L("NumeroDctoCR"));
        const QDate vcto = Dt(L("DataVctoCR"));
        {
            TnRegistroFixo r(240, L("segmento P"));
            inicio(r, "P");
            conta(r, 18);
            const QString nosso = QString(S(L("NossoNumero"))).remove(u'-');
            if (nosso.size() > 20)
                throw EnException(L("segmento P: o nosso número %1 não cabe nas 20 posições.").arg(nosso));
            r.Brancos(37, 37).Alfa(38, 57, nosso, L("Nosso número"));
            r.Numero(58, 58, Digitos(a.Carteira), L("Carteira")).Fixo(59, 60, L("11"));
            r.Alfa(61, 61, emissao, L("Emissão do boleto")).Fixo(62, 62, emissao == L("1") ? L("1") : L("2"));
            r.Alfa(63, 77, dcto, L("Número do documento")).Data(78, 85, vcto, L("ddMMyyyy"), L("Vencimento"));
            r.Valor(86, 100, D(L("ValorCR")), L("Valor do título")).Fixo(101, 105, L("00000")).Brancos(106, 106);
            r.Numero(107, 108, Digitos(a.EspecieTitulo), L("Espécie do título")).Fixo(109, 109, L("N"));
            r.Data(110, 117, Dt(L("DataEmissaoCR")), L("ddMMyyyy"), L("Emissão"));
            r.Alfa(118, 118, a.Juro.trimmed(), L("Código de juros"))
                .Data(119, 126, vcto.addDays(1), L("ddMMyyyy"), L("Data dos juros"));
            r.Valor(127, 141, D(L("TaxaJuroConta")), L("Juros")).Fixo(142, 142, L("0")).Zeros(143, 150).Zeros(151, 195);
            r.Alfa(196, 220, dcto, L("Uso da empresa")).Alfa(221, 221, protesto, L("Código de protesto"));
            r.Numero(222, 223, diasProtesto, L("Dias de protesto"));
            r.Alfa(224, 224, a.BxaDevolucao.trimmed(), L("Baixa/devolução"));
            if (a.BxaDevolucao.trimmed() == L("1"))
                r.Numero(225, 227, Digitos(a.BxaDevolucaoDias), L("Dias de baixa"));
            else
                r.Brancos(225, 227);
            r.Fixo(228, 229, L("09")).Zeros(230, 239).Brancos(240, 240);
            linhas << r.Texto();
        }
        {
            TnRegistroFixo r(240, L("segmento Q"));
            inicio(r, "Q");
            r.Numero(18, 18, I(L("TipoInscrCli")), L("Tipo de inscrição do pagador"));
            r.Numero(19, 33, Digitos(S(L("InscrFederalCli"))), L("CNPJ/CPF do pagador"));
            r.Alfa(34, 73, Simples(S(L("RazaoSocialCliente"))), L("Pagador"));
            r.Alfa(74, 113, Simples(EnderecoPagador()), L("Endereço"));
            r.Alfa(114, 128, Simples(S(L("BairroEnderCliente"))), L("Bairro"));
            r.Alfa(129, 136, Nutil::TirarMascaraCEP(S(L("CEPEnderCliente"))), L("CEP"));
            r.Alfa(137, 151, Simples(S(L("NomeMunic"))), L("Cidade"));
            r.Alfa(152, 153, S(L("SiglaEstado")).trimmed().rightJustified(2), L("UF")).Fixo(154, 154, L("0"));
            r.Zeros(155, 169).Brancos(170, 209).Fixo(210, 212, L("000")).Brancos(213, 240);
            linhas << r.Texto();
        }
        if (comMulta) {
            TnRegistroFixo r(240, L("segmento R"));
            inicio(r, "R");
            r.Fixo(18, 18, L("0")).Zeros(19, 41).Fixo(42, 42, L("0")).Zeros(43, 65);
            r.Alfa(66, 66, a.Multa.trimmed(), L("Código da multa"));
            r.Data(67, 74, vcto.addDays(1), L("ddMMyyyy"), L("Data da multa"));
            r.Valor(75, 89, D(L("TaxaMultaConta")), L("Multa")).Brancos(90, 199).Zeros(200, 215).Brancos(216, 216);
            r.Zeros(217, 228).Brancos(229, 230).Fixo(231, 231, L("2")).Brancos(232, 240);
            linhas << r.Texto();
        }
    }
    const int segmentos = sequencia - 1;
    {
        TnRegistroFixo r(240, L("trailer do lote"));
        r.Numero(1, 3, banco, L("Banco")).Fixo(4, 7, L("0001")).Fixo(8, 8, L("5")).Brancos(9, 17);
        r.Numero(18, 23, segmentos + 2, L("Registros do lote")).Zeros(24, 115).Brancos(116, 240);
        linhas << r.Texto();
    }
    linhas << KalvoCnab240::TrailerArquivo(banco, segmentos + 4, L("000000"));
    EscreverArquivo(a.CaminhoArquivo, 240, linhas, false);
}

void TKalvoRemDestCECRED240::LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas,
                                           QList<TnPagamentoRetorno> &pagamentos, QStringList &erros)
{
    KalvoCnab240::ConferirHeader(linhas, L("085"));
    const int c = FContCharConvenio;
    LerSegmentosTU(linhas, erros, [&](TnLeitor &t, TnLeitor &u) {
        if (!EhOcorrenciaRetornoValida(t.Texto(16, 17)) || !EhOcorrenciaRetornoValida(u.Texto(16, 17)))
            return;
        TnPagamentoRetorno p;
        p.Linha = u.linha.Numero;
        p.Banco = int(t.Numero(1, 3, L("Banco")).value_or(0));
        p.Agencia = t.Numero(18, 22, L("Agência")).value_or(0);
        p.DigitoAgencia = t.Texto(23, 23).trimmed();
        p.Conta = t.Numero(24, 35, L("Conta")).value_or(0);
        p.DigitoConta = t.Texto(36, 36).trimmed();
        p.NossoNumero = t.Numero(38 + c, 57, L("Nosso número")).value_or(0);
        p.NossoNumeroTexto = QString::number(p.NossoNumero);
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
